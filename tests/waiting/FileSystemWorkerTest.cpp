// The window's questions to the file system on their worker: a batch that is
// answered at once shows nothing and lets no event in; one that is held up
// keeps the window alive, names the path it waits for after half a second,
// can be cancelled, and offers to end the program once it stands still.
#include "waiting/FileSystemWorker.h"
#include "waiting/FileSystemWaitDialog.h"
#include "waiting/HeldWindowLoop.h"
#include "waiting/ProgramEnd.h"
#include "waiting/WaitTimes.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Paths p0, p1, ...; the question about p<held> waits until opened.
class GatedBatch : public FileSystemBatch {
public:
    GatedBatch(std::size_t size, std::size_t held) : size_(size), held_(held) {}

    std::size_t size() const override { return size_; }
    void ask(std::size_t index) override {
        if (index == held_) {
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [this] { return open_; });
        }
    }
    QString path(std::size_t index) const override {
        return QStringLiteral("/mnt/dead/p%1").arg(index);
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::size_t size_;
    std::size_t held_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Tells on which thread it was freed.
class FreedBatch : public FileSystemBatch {
public:
    FreedBatch(std::size_t size, std::promise<std::thread::id> &freedOn)
        : size_(size), freedOn_(freedOn) {}
    ~FreedBatch() override { freedOn_.set_value(std::this_thread::get_id()); }

    std::size_t size() const override { return size_; }
    void ask(std::size_t) override {}
    QString path(std::size_t) const override { return {}; }

private:
    std::size_t size_;
    std::promise<std::thread::id> &freedOn_;
};

} // namespace

class FileSystemWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        window_->show();
        worker_ = std::make_unique<FileSystemWorker>(window_.get());
        ProgramEnd::replaceForTests([this] { ++programEnds_; });
        programEnds_ = 0;
    }
    void cleanup() {
        // A batch given up on is let go before its worker is.
        for (const auto &batch : batches_) {
            batch->open();
        }
        batches_.clear();
        worker_.reset();
        window_.reset();
        ProgramEnd::replaceForTests({});
    }

    void answeredAtOnce() {
        bool eventRan = false;
        const QObject scope;
        QTimer::singleShot(0, &scope, [&] { eventRan = true; });
        QCOMPARE(worker_->run(batch(1000, kNone)), 1000u);
        QVERIFY(!eventRan);
        QCOMPARE(worker_->dialog(), nullptr);
        // The same thread serves the next batch.
        QCOMPARE(worker_->run(batch(1, kNone)), 1u);
    }

    // While it waits the events go on; after half a second the dialog names
    // the path; once answered, the dialog goes and every answer counts.
    void heldUp() {
        const auto held = batch(3, 1);
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(50);
        QString shown;
        const QObject scope;
        QTimer::singleShot(800, &scope, [&] {
            QVERIFY(worker_->dialog() != nullptr);
            QVERIFY(worker_->dialog()->isVisible());
            shown = worker_->dialog()->path();
            QVERIFY(!worker_->dialog()->endButton()->isVisible());
            held->open();
        });
        QCOMPARE(worker_->run(held), 3u);
        QCOMPARE(shown, QStringLiteral("/mnt/dead/p1"));
        QVERIFY2(ticks >= 10, "the events stood still during the wait");
        QCOMPARE(worker_->dialog(), nullptr);
        QCOMPARE(programEnds_, 0);
        QCOMPARE(worker_->run(batch(2, kNone)), 2u);
    }

    // Cancel gives up the question waited for and those after it; the next
    // batch is answered by a new thread while the old one still waits.
    void cancelled() {
        const auto held = batch(4, 2);
        const QObject scope;
        QTimer::singleShot(700, &scope, [&] { worker_->dialog()->cancelButton()->click(); });
        QCOMPARE(worker_->run(held), 2u);
        QCOMPARE(worker_->dialog(), nullptr);
        QCOMPARE(worker_->run(batch(3, kNone)), 3u);
    }

    // Standing still for two seconds: End Ravelox shows beside Cancel.
    void endOffered() {
        const auto held = batch(1, 0);
        bool offered = false;
        const QObject scope;
        QTimer::singleShot(WaitTimes::kOfferEndAfter.count() + 400, &scope, [&] {
            offered = worker_->dialog()->endButton()->isVisible();
            worker_->dialog()->endButton()->click();
            worker_->dialog()->cancelButton()->click();
        });
        QCOMPARE(worker_->run(held), 0u);
        QVERIFY(offered);
        QCOMPARE(programEnds_, 1);
    }

    // Once End Ravelox is offered, Enter and Escape still cancel: it is never
    // the default button and never takes the focus by itself.
    void keysCancelBesideTheOfferedEnd_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void keysCancelBesideTheOfferedEnd() {
        QFETCH(int, key);
        const auto held = batch(2, 0);
        bool offered = false;
        bool endIsDefault = true;
        bool endHasFocus = true;
        const QObject scope;
        QTimer::singleShot(WaitTimes::kOfferEndAfter.count() + 400, &scope, [&] {
            FileSystemWaitDialog *dialog = worker_->dialog();
            offered = dialog->endButton()->isVisible();
            endIsDefault = dialog->endButton()->isDefault();
            endHasFocus = dialog->focusWidget() == dialog->endButton();
            QTest::keyClick(dialog, static_cast<Qt::Key>(key));
        });
        QCOMPARE(worker_->run(held), 0u);
        QVERIFY(offered);
        QVERIFY(!endIsDefault);
        QVERIFY(!endHasFocus);
        QCOMPARE(programEnds_, 0);
    }

    // The close box during a wait ends the program: the question may never
    // return.
    void closedDuringTheWait() {
        const auto held = batch(2, 0);
        const QObject scope;
        QTimer::singleShot(100, &scope, [&] {
            window_->close();
            QCOMPARE(programEnds_, 1);
            held->open();
        });
        QCOMPARE(worker_->run(held), 2u);
    }

    // A large batch done with is freed on the worker's thread, which the
    // window does not wait for; a small one at once.
    void discarded_data() {
        QTest::addColumn<std::size_t>("size");
        QTest::addColumn<bool>("onTheWorker");
        QTest::newRow("large") << std::size_t{1000} << true;
        QTest::newRow("small") << std::size_t{2} << false;
    }
    void discarded() {
        QFETCH(std::size_t, size);
        QFETCH(bool, onTheWorker);
        std::promise<std::thread::id> freedOn;
        std::future<std::thread::id> freed = freedOn.get_future();
        auto batch = std::make_shared<FreedBatch>(size, freedOn);
        QCOMPARE(worker_->run(batch), size);
        worker_->discard(std::move(batch));
        QCOMPARE(batch, nullptr);
        QCOMPARE(freed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        QCOMPARE(freed.get() != std::this_thread::get_id(), onTheWorker);
    }

private:
    std::shared_ptr<GatedBatch> batch(std::size_t size, std::size_t held) {
        batches_.push_back(std::make_shared<GatedBatch>(size, held));
        return batches_.back();
    }

    std::unique_ptr<QWidget> window_;
    std::unique_ptr<FileSystemWorker> worker_;
    std::vector<std::shared_ptr<GatedBatch>> batches_;
    int programEnds_ = 0;
};

QTEST_MAIN(FileSystemWorkerTest)
#include "FileSystemWorkerTest.moc"
