// A run that opens the file dialog leaves a fresh home folder as it found
// it: the dialog's history and last folder are kept nowhere, and no folder
// is made for them, in the temporary folder either, so that a signal while
// the dialog is open leaves nothing. The program runs with HOME,
// XDG_CONFIG_HOME and TMPDIR pointed at empty folders of its own, set before
// the application reads them.
#include "FileDialogAnswer.h"
#include "SlowEngine.h"
#include "WindowUnderTest.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <memory>

namespace {

QString home;
QString temporary;

QStringList everythingIn(const QString &folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found.append(it.next());
    }
    return found;
}

} // namespace

class FileDialogHomeTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialogLeavesTheHomeFolderAlone_data();
    void dialogLeavesTheHomeFolderAlone();

private:
    SlowEngine engine_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WindowUnderTest> w_;
};

void FileDialogHomeTest::init() {
    QCOMPARE(everythingIn(home), QStringList());
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile file(dir_->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    w_ = std::make_unique<WindowUnderTest>(engine_);
    QVERIFY(QTest::qWaitForWindowActive(&w_->window()));
}

void FileDialogHomeTest::cleanup() {
    w_.reset();
    dir_.reset();
}

void FileDialogHomeTest::dialogLeavesTheHomeFolderAlone_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("items");

    // % stands for the files' folder, outside the home folder.
    QTest::newRow("files chosen") << R"("%/b.txt" "%/a.txt")" << 2;
    QTest::newRow("cancelled") << QString() << 0;
}

void FileDialogHomeTest::dialogLeavesTheHomeFolderAlone() {
    QFETCH(QString, typed);
    QFETCH(int, items);

    const QStringList temporaryBefore = everythingIn(temporary);
    for (int round = 0; round < 2; ++round) {
        QString startedIn;
        QStringList temporaryDuring;
        FileDialogAnswer::install(w_->modalWindows(), QString(typed).replace("%", dir_->path()),
                                  [&](QFileDialog *dialog) {
                                      startedIn = dialog->directory().absolutePath();
                                      temporaryDuring = everythingIn(temporary);
                                      // Whatever the dialog would remember.
                                      dialog->setHistory({dir_->path()});
                                  });
        w_->controls().CmdReset->click();
        // The window manager gives the window back its focus once a dialog
        // closes; the offscreen platform does not.
        QApplication::setActiveWindow(&w_->window());
        w_->controls().PathInList->setFocus();
        QTest::keyClick(w_->controls().PathInList, Qt::Key_Insert);
        // A second dialog starts afresh: nothing of the first one stayed.
        QCOMPARE(startedIn, QDir(home).absolutePath());
        QCOMPARE(temporaryDuring, temporaryBefore);
        QCOMPARE(w_->items().size(), items);
    }
    w_.reset();
    QCOMPARE(everythingIn(home), QStringList());
    QCOMPARE(everythingIn(temporary), temporaryBefore);
}

int main(int argc, char *argv[]) {
    QTemporaryDir fresh;
    if (!fresh.isValid()) {
        return 1;
    }
    home = fresh.path() + QStringLiteral("/home");
    temporary = fresh.path() + QStringLiteral("/tmp");
    if (!QDir().mkdir(home) || !QDir().mkdir(temporary)) {
        return 1;
    }
    ::setenv("TMPDIR", QFile::encodeName(temporary).constData(), 1);
    const QByteArray bytes = QFile::encodeName(home);
    ::setenv("HOME", bytes.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (bytes + "/.config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (bytes + "/.local/share").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (bytes + "/.cache").constData(), 1);
    QApplication app(argc, argv);
    FileDialogHomeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FileDialogHomeTest.moc"
