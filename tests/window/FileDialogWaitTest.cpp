// The file dialog of "Add Files…" asks the file system on the worker: its
// start folder, and the chosen names on Open, so that a mount that stopped
// answering holds the wait dialog and not the program. The toolkit dialog's
// own Open looks at the names on the user-interface thread, which is why it
// is passed by.
#include "filesystem/FileSystemBatchRunner.h"
#include "waiting/FileSystemWaitDialog.h"
#include "waiting/FileSystemWorker.h"
#include "waiting/ProgramEnd.h"
#include "window/list/InputFileDialog.h"
#include "window/list/WorkerCheckedFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A batch whose first question waits until it is opened, then is asked.
class GateBatch : public FileSystemBatch {
public:
    explicit GateBatch(std::shared_ptr<FileSystemBatch> inner) : inner_(std::move(inner)) {}

    std::size_t size() const override { return inner_->size(); }
    void ask(std::size_t index) override {
        if (index == 0) {
            std::unique_lock lock(mutex_);
            opened_.wait(lock, [this] { return open_; });
        }
        inner_->ask(index);
    }
    QString path(std::size_t index) const override { return inner_->path(index); }
    void handOver() override { inner_->handOver(); }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::shared_ptr<FileSystemBatch> inner_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// The real worker, with every batch held at its first question while
// `held` is set.
class HeldRunner : public FileSystemBatchRunner {
public:
    explicit HeldRunner(QWidget *window) : worker(window) {}
    ~HeldRunner() override { openAll(); }

    std::size_t run(const std::shared_ptr<FileSystemBatch> &batch) override {
        ++runs;
        if (!held) {
            return worker.run(batch);
        }
        gates_.push_back(std::make_shared<GateBatch>(batch));
        return worker.run(gates_.back());
    }
    void discard(std::shared_ptr<FileSystemBatch>) override {}
    void openAll() {
        for (const auto &gate : gates_) {
            gate->open();
        }
    }

    FileSystemWorker worker;
    bool held = true;
    int runs = 0;

private:
    std::vector<std::shared_ptr<GateBatch>> gates_;
};

} // namespace

class FileDialogWaitTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ProgramEnd::replaceForTests([] {});
        QVERIFY(dir_.isValid());
        QFile file(dir_.filePath("a.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QDir(dir_.path()).mkpath("sub"));
        window_ = std::make_unique<QWidget>();
        window_->show();
        runner_ = std::make_unique<HeldRunner>(window_.get());
    }
    void cleanup() {
        runner_.reset();
        window_.reset();
        ProgramEnd::replaceForTests({});
    }

    // What the toolkit's own Open does, which WorkerCheckedFileDialog stands
    // in for: it looks at each name itself, on this thread, warns of one
    // that does not exist and enters a folder, and stays open for both.
    void toolkitOpenLooksAtTheNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("folderAfter");
        QTest::newRow("missing") << "missing.txt" << true << "";
        QTest::newRow("folder") << "sub" << false << "sub";
    }
    void toolkitOpenLooksAtTheNames() {
        QFETCH(QString, name);
        QFETCH(bool, warned);
        QFETCH(QString, folderAfter);
        QFileDialog dialog(window_.get(), QStringLiteral("Add Files"), dir_.path());
        dialog.setOptions(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.show();
        dialog.selectFile(name);
        bool boxShown = false;
        const QObject scope;
        QTimer::singleShot(0, &scope, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxShown = true;
                box->close();
            }
        });
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        QCOMPARE(boxShown, warned);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.directory().absolutePath(),
                 QDir(dir_.filePath(folderAfter)).absolutePath());
    }

    // Open waits for the worker with the events going on and the wait
    // dialog naming the file; the dialog closes with the names once they
    // are answered, stays open when the user gives up waiting, and enters a
    // chosen folder.
    void openAsksOnTheWorker_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("folderAfter");
        QTest::newRow("answered") << "a.txt" << false << true << "";
        QTest::newRow("wait cancelled") << "a.txt" << true << false << "";
        QTest::newRow("folder entered") << "sub" << false << false << "sub";
    }
    void openAsksOnTheWorker() {
        QFETCH(QString, name);
        QFETCH(bool, cancelled);
        QFETCH(bool, accepted);
        QFETCH(QString, folderAfter);
        WorkerCheckedFileDialog dialog(window_.get(), QStringLiteral("Add Files"), dir_.path());
        dialog.setOptions(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.show();
        dialog.selectFile(name);
        HeldRunner runner(&dialog);
        dialog.askThrough(runner);
        QString waitedFor;
        bool openDuringTheWait = false;
        bool waitOverTheDialog = false;
        const QObject scope;
        QTimer::singleShot(800, &scope, [&] {
            FileSystemWaitDialog *wait = runner.worker.dialog();
            QVERIFY(wait != nullptr);
            waitedFor = wait->path();
            waitOverTheDialog = wait->parentWidget() == &dialog;
            openDuringTheWait = dialog.isVisible() && dialog.result() == QDialog::Rejected;
            if (cancelled) {
                wait->cancelButton()->click();
            } else {
                runner.openAll();
            }
        });
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
        QCOMPARE(waitedFor, dir_.filePath(name));
        QVERIFY(openDuringTheWait);
        // A modal file dialog shuts out every window but its own.
        QVERIFY(waitOverTheDialog);
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.chosenFiles(), accepted ? QStringList{dir_.filePath(name)} : QStringList{});
        QCOMPARE(dialog.directory().absolutePath(),
                 QDir(dir_.filePath(folderAfter)).absolutePath());
    }

    // The start folder is the last item's where the worker says it is one;
    // the home folder otherwise, and when the user gives up waiting.
    void startFolderAskedOnTheWorker_data() {
        QTest::addColumn<QString>("lastItem");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("home");
        QTest::newRow("a folder") << "%/a.txt" << false << false;
        QTest::newRow("no such folder") << "%/gone/a.txt" << false << true;
        QTest::newRow("a file, not a folder") << "%/a.txt/b" << false << true;
        QTest::newRow("wait cancelled") << "%/a.txt" << true << true;
    }
    void startFolderAskedOnTheWorker() {
        QFETCH(QString, lastItem);
        QFETCH(bool, cancelled);
        QFETCH(bool, home);
        const QString item = QString(lastItem).replace("%", dir_.path());
        const QObject scope;
        QTimer::singleShot(700, &scope, [&] {
            if (cancelled) {
                runner_->worker.dialog()->cancelButton()->click();
            } else {
                runner_->openAll();
            }
        });
        const QString folder = InputFileDialog::startFolder(item.toStdU16String(), *runner_);
        QCOMPARE(runner_->runs, 1);
        QCOMPARE(folder, home ? QDir::homePath() : dir_.path() + "/");
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<HeldRunner> runner_;
};

QTEST_MAIN(FileDialogWaitTest)
#include "FileDialogWaitTest.moc"
