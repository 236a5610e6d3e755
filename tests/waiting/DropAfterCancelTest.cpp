// A drop whose directory tests wait on the real worker for a path that never
// answers: Cancel leaves that path out and names it, and the paths after it
// are answered by a fresh thread while the old one still waits.
#include "FakeEngine.h"
#include "FakePlatform.h"
#include "logic/FormMain.h"
#include "waiting/FileSystemWaitDialog.h"
#include "waiting/FileSystemWorker.h"
#include "waiting/ProgramEnd.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Every path answers "not a directory" at once, but for the held ones,
// whose questions wait until the batch is opened.
class HeldPathBatch : public FileSystemBatch {
public:
    // Copies the paths from first on, so index 0 here is paths[first]: with four paths and first 1
    // the size is 3. The copies let a question that outlives the call go on reading them. answers_
    // is sized from paths_, which must therefore stay declared before it.
    HeldPathBatch(const std::vector<std::u16string> &paths, std::size_t first,
                  const std::set<std::u16string> &held)
        : paths_(paths.begin() + static_cast<std::ptrdiff_t>(first), paths.end()), held_(held),
          answers_(paths_.size(), DirectoryTest::CannotBeExamined) {}

    std::size_t size() const override { return paths_.size(); }
    // Runs on the worker's thread. A held question writes its answer only once the batch is
    // opened, which may be long after run() has returned to the window.
    void ask(std::size_t index) override {
        if (held_.count(paths_[index]) != 0) {
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [this] { return open_; });
        }
        answers_[index] = DirectoryTest::NotADirectory;
    }
    QString path(std::size_t index) const override {
        return QString::fromStdU16String(paths_[index]);
    }
    // Copies only the answers that run() counted. The slot of a question given up on lies past
    // that count and may still be written by its thread, so it must not be read here.
    std::vector<DirectoryTest> answers(std::size_t count) const {
        return {answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(count)};
    }
    void open() {
        // The flag changes under the lock that the waiting side holds while testing it, so the
        // wake-up cannot be missed. It stays set, and a question asked later does not wait.
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    const std::vector<std::u16string> paths_;
    const std::set<std::u16string> held_;
    std::vector<DirectoryTest> answers_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// The fake window, with its directory tests asked on the real worker.
class WorkerPlatform : public FakePlatform {
public:
    WorkerPlatform(FileSystemWorker &worker, std::set<std::u16string> held)
        : worker_(worker), held_(std::move(held)) {}
    // Lets go of the threads that still wait in a cancelled batch, which nothing else here would
    // open.
    ~WorkerPlatform() override {
        for (const auto &batch : batches_) {
            batch->open();
        }
    }

    std::vector<DirectoryTest> directoryTests(const std::vector<std::u16string> &paths,
                                              std::size_t first) override {
        // Kept beyond the call, because a cancelled batch still has a thread waiting in it and the
        // destructor has to reach it. When the first path is held and cancelled, run() gives 0 and
        // the caller gets an empty list.
        batches_.push_back(std::make_shared<HeldPathBatch>(paths, first, held_));
        return batches_.back()->answers(worker_.run(batches_.back()));
    }

private:
    FileSystemWorker &worker_;
    std::set<std::u16string> held_;
    std::vector<std::shared_ptr<HeldPathBatch>> batches_;
};

std::vector<std::u16string> toU16(const QStringList &texts) {
    std::vector<std::u16string> out;
    for (const QString &text : texts) {
        out.push_back(text.toStdU16String());
    }
    return out;
}

QStringList toQt(const std::vector<std::u16string> &texts) {
    QStringList out;
    for (const auto &text : texts) {
        out.append(QString::fromStdU16String(text));
    }
    return out;
}

} // namespace

class DropAfterCancelTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // A request to end the program does nothing during these tests.
        ProgramEnd::replaceForTests([] {});
    }
    void cleanup() { ProgramEnd::replaceForTests({}); }

    // The held paths stand in the order in which they are cancelled, since the messages are
    // compared in order. The items are expected in path order, not in the order of the drop, which
    // is a, b, d, c.
    void cancelledPathsLeftOut_data() {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("one") << QStringList{"/dead/mount/a.bin"}
                             << QStringList{"/dead/mount/a.bin did not answer, ignored."}
                             << QStringList{"/dead/mount/d.bin", "/tmp/b.bin", "/tmp/c.bin"};
        QTest::newRow("two, one after the other")
            << QStringList{"/dead/mount/a.bin", "/dead/mount/d.bin"}
            << QStringList{"/dead/mount/a.bin did not answer, ignored.",
                           "/dead/mount/d.bin did not answer, ignored."}
            << QStringList{"/tmp/b.bin", "/tmp/c.bin"};
    }
    void cancelledPathsLeftOut() {
        QFETCH(QStringList, held);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, items);
        QWidget window;
        window.show();
        // The worker is declared before the platform and so is destroyed after it: the platform
        // refers to it, and opens the held batches while it still exists.
        FileSystemWorker worker(&window);
        const std::vector<std::u16string> heldPaths = toU16(held);
        WorkerPlatform platform(worker, {heldPaths.begin(), heldPaths.end()});
        FakeEngine engine;
        FormMain form(platform, engine);
        form.Form_Load();
        // Each wait is cancelled once its dialog shows.
        int cancels = 0;
        QTimer cancel;
        // The drop below does not return while it waits, so the clicks have to come from a timer
        // that runs inside that wait.
        connect(&cancel, &QTimer::timeout, this, [&] {
            if (worker.dialog() != nullptr && worker.dialog()->isVisible()) {
                ++cancels;
                worker.dialog()->cancelButton()->click();
            }
        });
        cancel.start(50);
        form.PathInList_OLEDragDrop(
            toU16({"/dead/mount/a.bin", "/tmp/b.bin", "/dead/mount/d.bin", "/tmp/c.bin"}));
        // One cancel for each held path: more would mean that a dialog outlived its click, fewer
        // that a path was never waited for.
        QCOMPARE(cancels, held.size());
        QCOMPARE(toQt(platform.messages()), messages);
        QCOMPARE(toQt(platform.items()), items);
    }
};

QTEST_MAIN(DropAfterCancelTest)
#include "DropAfterCancelTest.moc"
