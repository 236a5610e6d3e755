// The merge's checks through the real window and engine: real split sets
// (split -b -d -a 3) with a hole or a short piece, the room on a small real
// tmpfs, and real checksum files beside the pieces.
#include "FileBytes.h"
#include "PrivateMounts.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using FileBytes::contentsOf;
using FileBytes::write;

// Why the tmpfs cannot be mounted here; empty once the namespace is ours.
QString unmountable;

// Without root nothing is tried and the reason is noted; otherwise the answer of enter() is kept.
// A reason that is not empty makes tooLittleRoomAsks skip, while the other tests run all the same.
void enterMountNamespace() {
    unmountable = ::geteuid() != 0 ? QStringLiteral("mounting a tmpfs needs root")
                                   : PrivateMounts::enter(false);
}

QByteArray original() {
    QByteArray bytes;
    // The pattern repeats after 251 bytes, which does not divide 1000, so the pieces begin
    // differently: byte 0 is 0, byte 1000 is 13000 % 251 = 199, byte 2000 is 147. Pieces joined in
    // a wrong order therefore give other bytes.
    for (int i = 0; i < 3500; ++i) {
        bytes.append(static_cast<char>((i * 13) % 251));
    }
    return bytes;
}

} // namespace

class WindowMergeChecksTest : public WindowTest {
    Q_OBJECT

private slots:
    void splitSetsAskOnlyWhereAPieceIsWrong_data();
    void splitSetsAskOnlyWhereAPieceIsWrong();
    void mergeAnywayMerges();
    void tooLittleRoomAsks();
    void checksumFilesVerifyTheOutput_data();
    void checksumFilesVerifyTheOutput();

private:
    void fillFolder() override;
    void finish() override;
    void clickGo() { QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton); }
    void dropPieces(const QStringList &names);

    // The folder with the tmpfs on it, set after a successful mount and empty otherwise; finish()
    // unmounts by it.
    QString mounted_;
};

// a.tar.gz as split cuts it: a.tar.gz.000 to .002 of 1000 bytes, .003 of 500.
void WindowMergeChecksTest::fillFolder() {
    write(path("a.tar.gz"), original());
    QProcess split;
    split.setWorkingDirectory(dir_->path());
    split.start("split", {"-b", "1000", "-d", "-a", "3", "a.tar.gz", "a.tar.gz."});
    QVERIFY(split.waitForFinished());
    QCOMPARE(split.exitCode(), 0);
    QVERIFY(QFile::remove(path("a.tar.gz")));
}

void WindowMergeChecksTest::finish() {
    if (!mounted_.isEmpty()) {
        ::umount2(QFile::encodeName(mounted_).constData(), MNT_DETACH);
        mounted_.clear();
    }
}

void WindowMergeChecksTest::dropPieces(const QStringList &names) {
    QStringList paths;
    for (const QString &name : names) {
        paths.append(path(name));
    }
    w_->dropFiles(paths);
}

void WindowMergeChecksTest::splitSetsAskOnlyWhereAPieceIsWrong_data() {
    QTest::addColumn<QStringList>("dropped");
    // -1 leaves the pieces as split made them; an empty question means that the merge has to run
    // unasked.
    QTest::addColumn<int>("cutTo");
    QTest::addColumn<QString>("question");
    const QStringList whole{"a.tar.gz.000", "a.tar.gz.001", "a.tar.gz.002", "a.tar.gz.003"};
    // The last piece has 500 bytes and raises no question: shorter than the rest is allowed at the
    // end of the list.
    QTest::newRow("the whole set") << whole << -1 << "";
    QTest::newRow("the first pieces only") << whole.mid(0, 2) << -1 << "";
    QTest::newRow("a hole") << QStringList{"a.tar.gz.000", "a.tar.gz.001", "a.tar.gz.003"} << -1
                            << "a.tar.gz.002 is missing between a.tar.gz.001 and a.tar.gz.003.";
    QTest::newRow("a middle piece cut short")
        << whole << 600
        << "a.tar.gz.001 holds 600 bytes, fewer than the 1000 of each piece before it.";
}

void WindowMergeChecksTest::splitSetsAskOnlyWhereAPieceIsWrong() {
    QFETCH(QStringList, dropped);
    QFETCH(int, cutTo);
    QFETCH(QString, question);
    if (cutTo >= 0) {
        QVERIFY(QFile::resize(path("a.tar.gz.001"), cutTo));
    }
    dropPieces(dropped);
    const QString output = w_->controls().PathOut->text();
    clickGo();
    if (question.isEmpty()) {
        QVERIFY(w_->messages().shown().isEmpty());
        QVERIFY(QFile::exists(output));
        return;
    }
    // Cancel, as Escape gives it: nothing is opened.
    QCOMPARE(w_->messages().texts(), QStringList{question});
    const ShownMessage &box = w_->messages().shown().first();
    QCOMPARE(box.title, QStringLiteral("Ravelox"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttonTexts.size(), 2);
    QVERIFY(box.buttonTexts.contains("Merge Anyway"));
    // Enter and Escape give the same answer; with two buttons and the default not being Merge
    // Anyway, that answer is Cancel.
    QCOMPARE(box.defaultButton, box.escapeButton);
    QVERIFY(box.buttons.testFlag(QMessageBox::Cancel));
    QVERIFY(box.defaultButton != "Merge Anyway");
    QVERIFY(!QFile::exists(output));
}

// "Merge Anyway" joins the pieces that are listed, as the plain merge does.
void WindowMergeChecksTest::mergeAnywayMerges() {
    w_->modalWindows().answerWith("Merge Anyway");
    dropPieces({"a.tar.gz.000", "a.tar.gz.002"});
    clickGo();
    QCOMPARE(w_->messages().texts(),
             QStringList{"a.tar.gz.001 is missing between a.tar.gz.000 and a.tar.gz.002."});
    // The gap is not filled: two pieces of 1000 bytes give 2000.
    QCOMPARE(contentsOf(w_->controls().PathOut->text()),
             contentsOf(path("a.tar.gz.000")) + contentsOf(path("a.tar.gz.002")));
}

// An output on a tmpfs that holds less than the pieces: asked before the
// open; with overwrite unticked and the output there, the open fails anyway.
void WindowMergeChecksTest::tooLittleRoomAsks() {
    if (!unmountable.isEmpty()) {
        QSKIP(qPrintable(unmountable));
    }
    const QString small = path("small");
    QVERIFY(QDir(dir_->path()).mkdir("small"));
    // A tmpfs hands out whole pages. With pages of 4096 bytes, 8k is two of them, and the fill of
    // 4097 bytes, one more than a page, takes both.
    QVERIFY2(::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=8k") == 0,
             std::strerror(errno));
    // Noted after the check, which returns on failure, so finish() does not unmount what was never
    // mounted.
    mounted_ = small;
    // Two pages of the two: nothing left.
    write(small + "/fill", QByteArray(4097, 'x'));
    dropPieces({"a.tar.gz.000", "a.tar.gz.001", "a.tar.gz.002", "a.tar.gz.003"});
    const QString output = small + "/a.tar.gz";
    w_->controls().PathOut->setText(output);
    clickGo();
    QCOMPARE(w_->messages().texts(),
             QStringList{"The merge writes 3.5 kB; 0 bytes is free on " + small + "."});
    QVERIFY(!QFile::exists(output));

    // An existing output that may not be replaced: no room question.
    QVERIFY(QFile::remove(small + "/fill"));
    write(output, "old");
    // The old output takes one page for its 3 bytes and this takes the other, so again nothing is
    // free and the silence about room is not due to there being enough.
    write(small + "/fill", QByteArray(4096, 'x'));
    clickGo();
    // The list of messages runs on over both clicks, so the first is still the question about
    // room; a second question would stand last here.
    QCOMPARE(w_->messages().texts().last(), QStringLiteral("Error: Open File"));
    QCOMPARE(contentsOf(output), QByteArray("old"));
}

void WindowMergeChecksTest::checksumFilesVerifyTheOutput_data() {
    QTest::addColumn<QString>("checksumFile");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("told");
    const QString digest = QCryptographicHash::hash(original(), QCryptographicHash::Sha256).toHex();
    QTest::newRow("a matching .sha256 names the set")
        << "a.tar.gz.sha256" << digest + "  a.tar.gz\n"
        << "a.tar.gz.mrg matches its SHA-256 in a.tar.gz.sha256.";
    // 64 digits are the length of a SHA-256 in hex, so the line is well formed and differs in its
    // value alone.
    QTest::newRow("a SHA256SUMS that does not match, in the BSD form")
        << "SHA256SUMS"
        << "SHA256 (a.tar.gz) = " + QString(64, '0') + "\n"
        << "a.tar.gz.mrg does not match its SHA-256 in SHA256SUMS: a piece may be damaged or "
           "missing.";
    // The digest is right and the name is not, so the name decides whether a line is used.
    QTest::newRow("a checksum file naming another file") << "SHA256SUMS" << digest + "  other.iso\n"
                                                         << "";
}

void WindowMergeChecksTest::checksumFilesVerifyTheOutput() {
    QFETCH(QString, checksumFile);
    QFETCH(QString, line);
    QFETCH(QString, told);
    write(path(checksumFile), line.toUtf8());
    dropPieces({"a.tar.gz.000", "a.tar.gz.001", "a.tar.gz.002", "a.tar.gz.003"});
    QCOMPARE(w_->controls().PathOut->text(), path("a.tar.gz.mrg"));
    clickGo();
    // Holds in each row: a digest that does not match is told, and the output stays complete.
    QCOMPARE(contentsOf(path("a.tar.gz.mrg")), original());
    QCOMPARE(w_->messages().texts(), told.isEmpty() ? QStringList{} : QStringList{told});
    if (!told.isEmpty()) {
        QCOMPARE(w_->messages().shown().first().buttons,
                 QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // A separator block makes the output another file: no check then.
    w_->pickSepaMode(2);
    // The first merge has left its output there; with overwrite unticked the second would end in
    // an open error and add a message.
    w_->controls().ChkOverWrite->click();
    clickGo();
    QCOMPARE(w_->messages().texts(), told.isEmpty() ? QStringList{} : QStringList{told});
}

int main(int argc, char **argv) {
    // Linux keeps the mount namespace per thread and new threads inherit it, so it is entered
    // before QApplication can start one. QTEST_MAIN would leave no place for that.
    enterMountNamespace();
    QApplication app(argc, argv);
    WindowMergeChecksTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "WindowMergeChecksTest.moc"
