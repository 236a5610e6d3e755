// The merge's messages from real failures through the real engine: what
// each box says under its text, from what the file system showed after the
// failure. The read-only and the full file systems are mounted in a mount
// namespace of this test's own: root only, skipped otherwise.
#include "FileBytes.h"
#include "PrivateMounts.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using FileBytes::write;

// Why nothing can be mounted here; empty once the namespace is ours.
QString unmountable;

// Whether `shown` is `path` as a message shows it: whole, or shortened
// around one ellipsis.
bool showsPath(const QString &shown, const QString &path) {
    const qsizetype cut = shown.indexOf(u'…');
    if (cut < 0) {
        return shown == path;
    }
    // For example /tmp/a…/b.bin stands for /tmp/abc/b.bin: the cut is at 6, the left part /tmp/a
    // begins the path and the right part /b.bin ends it. The ellipsis is a single UTF-16 unit,
    // hence cut + 1.
    return path.startsWith(shown.left(cut)) && path.endsWith(shown.mid(cut + 1));
}

// `detail` reads as `pattern`, with `path` shown where it says %1.
bool readsAs(const QString &detail, const QString &pattern, const QString &path) {
    const qsizetype at = pattern.indexOf(QStringLiteral("%1"));
    if (at < 0) {
        return detail == pattern;
    }
    const QString before = pattern.left(at);
    const QString after = pattern.mid(at + 2);
    // The length is compared first so that the two fixed parts cannot overlap and the length given
    // to mid() is not negative. In "The folder %1 does not exist." they take 11 and 16 characters,
    // and the rest of the detail is the path.
    return detail.size() >= before.size() + after.size() && detail.startsWith(before) &&
           detail.endsWith(after) &&
           showsPath(detail.mid(before.size(), detail.size() - before.size() - after.size()), path);
}

} // namespace

class WindowMergeMessagesTest : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void openFailureTellsWhy_data();
    void openFailureTellsWhy();
    void copyFailureNamesARemovedInput();
    void copyFailureTellsAFullDisk();

private:
    void fillFolder() override;
    void finish() override;
    void clickGo() { QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton); }
    // The folder `from` shown read-only at `at`.
    void bindReadOnly(const QString &from, const QString &at);
    void mountSmallTmpfs(const QString &at);
    void expectOnly(const QString &text, const QString &pattern, const QString &shownPath);

    // In the order of mounting; finish() goes through it backwards, so that a mount lying on an
    // earlier one comes off first.
    QStringList mounted_;
};

void WindowMergeMessagesTest::initTestCase() {
    // A reason returned here makes the tests that mount something skip; the rest run without the
    // namespace.
    unmountable = PrivateMounts::enter(false);
}

void WindowMergeMessagesTest::fillFolder() {
    write(path("a.txt"), "the first file\n");
    write(path("b.bin"), QByteArray(5000, 'b'));
    write(path("c.txt"), "the last file\n");
}

void WindowMergeMessagesTest::finish() {
    for (auto at = mounted_.crbegin(); at != mounted_.crend(); ++at) {
        // MNT_DETACH takes the mount off the folder at once, even if a file on it is still open.
        QVERIFY2(::umount2(QFile::encodeName(*at).constData(), MNT_DETACH) == 0,
                 std::strerror(errno));
    }
    mounted_.clear();
}

void WindowMergeMessagesTest::bindReadOnly(const QString &from, const QString &at) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(at);
    QVERIFY2(::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr) == 0,
             std::strerror(errno));
    // Noted between the two calls: if the remount fails, the check returns while the bind mount is
    // in place, and finish() still has to undo it.
    mounted_.append(at);
    // Linux ignores MS_RDONLY in the call that makes a bind mount, so it takes this second one.
    // MS_BIND limits the change to this mount, and the source stays writable under its own path.
    QVERIFY2(::mount(nullptr, target.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                     nullptr) == 0,
             std::strerror(errno));
}

void WindowMergeMessagesTest::mountSmallTmpfs(const QString &at) {
    QVERIFY2(::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=64k") == 0,
             std::strerror(errno));
    mounted_.append(at);
}

void WindowMergeMessagesTest::expectOnly(const QString &text, const QString &pattern,
                                         const QString &shownPath) {
    // The whole list is compared, which rules out a second message and makes sure that first()
    // below has an element. A failure returns from this helper and not from the test that called
    // it.
    QCOMPARE(w_->messages().texts(), QStringList{text});
    const QString detail = w_->messages().details().first();
    QVERIFY2(
        readsAs(detail, pattern, shownPath),
        qPrintable(
            QStringLiteral("«%1» does not read as «%2» with %3").arg(detail, pattern, shownPath)));
}

void WindowMergeMessagesTest::openFailureTellsWhy_data() {
    QTest::addColumn<QString>("output"); // in the test's folder; "": none
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("readOnly"); // "ro" is a read-only view of "ro-source"
    QTest::addColumn<QString>("shown"); // the path that the detail names
    QTest::addColumn<QString>("detail");
    QTest::newRow("no name") << "" << true << false << ""
                             << "No name is given for the output.";
    QTest::newRow("an existing output, 上書 not ticked") << "old.mrg" << false << false << "old.mrg"
                                                         << "%1 exists, and 上書 is not ticked.";
    QTest::newRow("a missing folder") << "missing/out.mrg" << true << false << "missing"
                                      << "The folder %1 does not exist.";
    QTest::newRow("a folder") << "sub" << true << false << "sub"
                              << "%1 is a folder.";
    // A new file is refused by its folder, so the detail names ro; the next row has an existing
    // file and names the file itself.
    QTest::newRow("a new file on a read-only bind mount")
        << "ro/out.mrg" << true << true << "ro"
        << "The folder %1 lies on a read-only file system.";
    QTest::newRow("an existing file on a read-only bind mount, 上書 ticked")
        << "ro/old.mrg" << true << true << "ro/old.mrg"
        << "%1 lies on a read-only file system.";
}

void WindowMergeMessagesTest::openFailureTellsWhy() {
    QFETCH(QString, output);
    QFETCH(bool, overwrite);
    QFETCH(bool, readOnly);
    QFETCH(QString, shown);
    QFETCH(QString, detail);
    if (readOnly && !unmountable.isEmpty()) {
        QSKIP(qPrintable(unmountable));
    }
    QDir folder(dir_->path());
    QVERIFY(folder.mkdir("sub"));
    write(path("old.mrg"), "an older output\n");
    if (readOnly) {
        QVERIFY(folder.mkdir("ro-source") && folder.mkdir("ro"));
        // Written through the source before it is mounted: at ro the same file appears, and there
        // it could not be created.
        write(path("ro-source/old.mrg"), "an older output\n");
        bindReadOnly(path("ro-source"), path("ro"));
    }
    w_->dropFiles({path("a.txt")});
    // An empty name bypasses path(), so that the field is really empty.
    w_->controls().PathOut->setText(output.isEmpty() ? output : path(output));
    if (overwrite) {
        w_->controls().ChkOverWrite->click();
    }

    clickGo();

    expectOnly("Error: Open File", detail, path(shown));
    // The 16 bytes are the text written above, so no row may have emptied or replaced this file.
    QCOMPARE(QFile(path("old.mrg")).size(), 16);
    QVERIFY(!QFileInfo::exists(path("missing")));
}

void WindowMergeMessagesTest::copyFailureNamesARemovedInput() {
    w_->dropFiles({path("a.txt"), path("b.bin"), path("c.txt")});
    const QString output = w_->controls().PathOut->text();
    // Removed after the drop: the list still holds it as item 2, so the merge finds out while
    // copying.
    QVERIFY(QFile::remove(path("b.bin")));

    clickGo();

    // The first file has 15 bytes and they stay in the output; c.txt comes after the failure and
    // adds nothing.
    expectOnly("Error: Copy File",
               "File 2 of 3, %1, no longer exists.\nThe output now holds the first 1 of 3 files, " +
                   QString::number(QFile(path("a.txt")).size()) + " bytes.",
               path("b.bin"));
    QCOMPARE(QFile(output).size(), QFile(path("a.txt")).size());
}

void WindowMergeMessagesTest::copyFailureTellsAFullDisk() {
    if (!unmountable.isEmpty()) {
        QSKIP(qPrintable(unmountable));
    }
    QVERIFY(QDir(dir_->path()).mkdir("small"));
    mountSmallTmpfs(path("small"));
    // About three times the 65536 bytes of the tmpfs, so the copy starts and breaks off in the
    // middle.
    write(path("big.bin"), QByteArray(200'000, 'x'));
    w_->dropFiles({path("big.bin")});
    w_->controls().PathOut->setText(path("small/out.mrg"));
    // The room was told before the merge; merged anyway, the disk fills.
    w_->modalWindows().answerWith("Merge Anyway");

    clickGo();

    const qint64 written = QFile(path("small/out.mrg")).size();
    QVERIFY(written > 0 && written < 200'000);
    const QStringList texts = w_->messages().texts();
    // Checked before the lists are indexed, since a failure returns here.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].startsWith("The merge writes"), qPrintable(texts[0]));
    QCOMPARE(texts[1], QStringLiteral("Error: Copy File"));
    const QString detail = w_->messages().details()[1];
    // Whole files are counted, so one that is partly written counts as none although its bytes are
    // told.
    const QString pattern = "File 1 of 1, %1: the disk is full.\nThe output now holds none of the "
                            "file, " +
                            QString::number(written) + " bytes.";
    QVERIFY2(readsAs(detail, pattern, path("big.bin")),
             qPrintable(QStringLiteral("«%1» does not read as «%2»").arg(detail, pattern)));
}

QTEST_MAIN(WindowMergeMessagesTest)
#include "WindowMergeMessagesTest.moc"
