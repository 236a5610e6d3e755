// Merges from the real window through the real libRavelox.so into temporary
// files: the bytes of each separator mode, the refusals and every message.
#include "ExpectedOutput.h"
#include "FileBytes.h"
#include "WindowTest.h"
#include "window/SeparatorModeBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <unistd.h>

namespace {

using FileBytes::contentsOf;
using FileBytes::write;

// The kernel's list of mapped files answers independently of engine_. That this look-up can find
// the library is shown by joinsTheListInEachMode, where it has to be true.
bool engineIsMapped() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libRavelox.so");
}

// What the engine writes before each input in a mode.
QByteArray separatorBlock(int mode, const QString &path) {
    // encodeName gives the bytes that the file system sees, which matters for the name in
    // Japanese.
    return QByteArray::fromStdString(
        ExpectedOutput::separatorBlock(mode, QFile::encodeName(path).toStdString()));
}

// Crosses the engine's 2048-byte reads and holds every byte value.
QByteArray binaryContents() {
    QByteArray bytes;
    // 5000 bytes are two full reads of 2048 and one of 904. As 7 is odd, i * 7 runs through all
    // 256 values in 256 steps.
    for (int i = 0; i < 5000; ++i) {
        bytes.append(static_cast<char>((i * 7) % 256));
    }
    return bytes;
}

} // namespace

class WindowMergeTest : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();

    // Runs first: no merge has passed the equality test yet in this process.
    void refusesAnOutputThatNamesAnInput_data();
    // Qt Test runs the slots in the order of their declaration. Below joinsTheListInEachMode,
    // whose merges load the engine, the checks that it is not loaded could fail.
    void refusesAnOutputThatNamesAnInput();
    void joinsTheListInEachMode_data();
    void joinsTheListInEachMode();
    void overwriteDecidesAboutAnExistingOutput_data();
    void overwriteDecidesAboutAnExistingOutput();
    void reportsAnOutputThatCannotBeCreated_data();
    void reportsAnOutputThatCannotBeCreated();
    void reportsAVanishedInputOnceAndMergesAgainAfterwards();

private:
    void fillFolder() override;
    void clickGo() { QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton); }
    void expectOnlyMessage(const QString &text);
};

void WindowMergeTest::initTestCase() {
    // The starting point for the later checks: neither the program nor its start has brought the
    // engine in.
    QVERIFY(!engine_.isLoaded());
    QVERIFY(!engineIsMapped());
}

void WindowMergeTest::fillFolder() {
    // The carriage return would reveal a translation of line ends, and the zero byte a copy that
    // stops at it. QByteArrayLiteral takes its length from the literal and keeps that byte; a
    // plain C string would end there.
    write(path("a.txt"), QByteArrayLiteral("first line\r\nsecond\0line\n"));
    write(path("b.bin"), binaryContents());
    write(path("データ.txt"), "日本語の名前\n");
}

void WindowMergeTest::expectOnlyMessage(const QString &text) {
    const QList<ShownMessage> &shown = w_->messages().shown();
    // Compared first, as a failure returns before first() is called on an empty list.
    QCOMPARE(w_->messages().texts(), QStringList{text});
    QCOMPARE(shown.first().title, QStringLiteral("Ravelox"));
    QCOMPARE(shown.first().icon, QMessageBox::NoIcon);
    QCOMPARE(shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(shown.first().modal);
}

void WindowMergeTest::refusesAnOutputThatNamesAnInput_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("output");

    QTest::newRow("the same text") << QStringList{"a.txt", "b.bin"} << "a.txt";
    QTest::newRow("the same text, listed twice") << QStringList{"a.txt", "a.txt"} << "a.txt";
    // From here on the texts differ while the file is the same, so comparing the two strings would
    // not do.
    QTest::newRow("through the parent folder") << QStringList{"b.bin", "a.txt"} << "sub/../a.txt";
    QTest::newRow("a doubled slash") << QStringList{"a.txt"} << "/a.txt";
    QTest::newRow("a symbolic link") << QStringList{"a.txt"} << "link.mrg";
    // A hard link has a path that resolves to itself, so the match shows in the device and inode
    // numbers.
    QTest::newRow("a hard link") << QStringList{"a.txt"} << "hard.mrg";
}

void WindowMergeTest::refusesAnOutputThatNamesAnInput() {
    QFETCH(QStringList, dropped);
    QFETCH(QString, output);

    QVERIFY(QDir(dir_->path()).mkdir("sub"));
    QVERIFY(QFile::link(path("a.txt"), path("link.mrg")));
    // QFile::link makes symbolic links, so the hard link takes the system call.
    QCOMPARE(::link(QFile::encodeName(path("a.txt")).constData(),
                    QFile::encodeName(path("hard.mrg")).constData()),
             0);
    QStringList paths;
    for (const QString &name : dropped) {
        paths.append(path(name));
    }
    w_->dropFiles(paths);
    // Joined by hand: QDir::filePath returns an absolute name unchanged, so /a.txt would lose the
    // folder instead of giving a doubled slash.
    w_->controls().PathOut->setText(dir_->path() + '/' + output);
    // With overwrite ticked, an open would empty the input before its copy.
    w_->controls().ChkOverWrite->click();
    const QByteArray before = contentsOf(path("a.txt"));

    clickGo();
    expectOnlyMessage("Error: Input File = Output File");
    QCOMPARE(contentsOf(path("a.txt")), before);
    // The refusal comes before the engine is loaded, so it cannot have opened the output.
    QVERIFY(!engine_.isLoaded());
    QVERIFY(!engineIsMapped());
}

void WindowMergeTest::joinsTheListInEachMode_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("order");

    // Dropped out of order: the list sorts them, and the merge follows the list.
    const QStringList three{"b.bin", "データ.txt", "a.txt"};
    const QStringList sorted{"a.txt", "b.bin", "データ.txt"};
    QTest::newRow("none") << three << 0 << sorted;
    QTest::newRow("file name") << three << 1 << sorted;
    QTest::newRow("separator line") << three << 2 << sorted;
    // Typing leaves no item selected: -1 reaches the engine, which writes
    // no separators.
    QTest::newRow("typed into SepaMode") << three << -1 << sorted;
    QTest::newRow("one file, none") << QStringList{"b.bin"} << 0 << QStringList{"b.bin"};
    // A file listed twice is kept twice, with its separator block and its bytes each time.
    QTest::newRow("one file listed twice")
        << QStringList{"a.txt", "a.txt"} << 1 << QStringList{"a.txt", "a.txt"};
}

void WindowMergeTest::joinsTheListInEachMode() {
    QFETCH(QStringList, dropped);
    QFETCH(int, mode);
    QFETCH(QStringList, order);

    QStringList paths;
    for (const QString &name : dropped) {
        paths.append(path(name));
    }
    w_->dropFiles(paths);
    const WindowControls &c = w_->controls();
    // The proposal of the drop is the output.
    const QString output = path(QFileInfo(order.first()).completeBaseName() + ".mrg");
    // Named after the first file in the sorted list: b.bin is dropped first, yet a.txt gives
    // a.mrg.
    QCOMPARE(c.PathOut->text(), output);
    if (mode >= 0) {
        w_->pickSepaMode(mode);
    } else {
        QTest::keyClicks(c.SepaMode->lineEdit(), "x");
    }
    QCOMPARE(c.SepaMode->position(), mode);
    const QStringList itemsBefore = w_->items();

    clickGo();
    QVERIFY(w_->messages().shown().isEmpty());
    QVERIFY(engine_.isLoaded());
    QVERIFY(engineIsMapped());

    QByteArray expected;
    for (const QString &name : order) {
        // The block stands before its file, the first one included.
        expected += separatorBlock(mode, path(name)) + contentsOf(path(name));
    }
    QCOMPARE(contentsOf(output), expected);
    // Here the expectation is the bare file, without a detour through ExpectedOutput.
    if (order.size() == 1 && mode == 0) {
        QCOMPARE(contentsOf(output), contentsOf(path(order.first())));
    }
    // The merge changes nothing in the window.
    QCOMPARE(w_->items(), itemsBefore);
    QCOMPARE(c.PathOut->text(), output);
    QCOMPARE(c.SepaMode->position(), mode);
    QVERIFY(c.CmdGo->isEnabled());
}

void WindowMergeTest::overwriteDecidesAboutAnExistingOutput_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("overwrite unticked") << false;
    QTest::newRow("overwrite ticked") << true;
}

void WindowMergeTest::overwriteDecidesAboutAnExistingOutput() {
    QFETCH(bool, overwrite);

    // These 61 bytes outlast the 24 of a.txt, so a tail left by an open without truncation would
    // show.
    write(path("a.mrg"), "an older output that is longer than the new one will be......");
    w_->dropFiles({path("a.txt")});
    QCOMPARE(w_->controls().PathOut->text(), path("a.mrg"));
    if (overwrite) {
        QTest::mouseClick(w_->controls().ChkOverWrite, Qt::LeftButton);
        QVERIFY(w_->controls().ChkOverWrite->isChecked());
    }
    const QByteArray before = contentsOf(path("a.mrg"));

    clickGo();
    if (overwrite) {
        QVERIFY(w_->messages().shown().isEmpty());
        QCOMPARE(contentsOf(path("a.mrg")), contentsOf(path("a.txt")));
    } else {
        expectOnlyMessage("Error: Open File");
        QCOMPARE(contentsOf(path("a.mrg")), before);
    }
}

void WindowMergeTest::reportsAnOutputThatCannotBeCreated_data() {
    QTest::addColumn<QString>("output");
    QTest::newRow("empty") << QString();
    QTest::newRow("in a missing folder") << "missing/out.mrg";
    QTest::newRow("a folder") << ".";
}

void WindowMergeTest::reportsAnOutputThatCannotBeCreated() {
    QFETCH(QString, output);

    w_->dropFiles({path("a.txt")});
    w_->controls().PathOut->setText(output.isEmpty() ? output : dir_->path() + '/' + output);
    // Ticked, so that an existing file cannot be the cause of the open error.
    w_->controls().ChkOverWrite->click();
    clickGo();
    expectOnlyMessage("Error: Open File");
    QVERIFY(!QFileInfo::exists(path("missing")));
}

void WindowMergeTest::reportsAVanishedInputOnceAndMergesAgainAfterwards() {
    w_->dropFiles({path("a.txt"), path("b.bin"), path("データ.txt")});
    w_->pickSepaMode(1);
    const QString output = w_->controls().PathOut->text();
    const QByteArray b = contentsOf(path("b.bin"));
    QVERIFY(QFile::remove(path("b.bin")));

    // The items after the vanished one are not copied; no close error follows.
    clickGo();
    expectOnlyMessage("Error: Copy File");
    // Nothing of b.bin is there, not even its separator block, and the part before it is kept.
    QCOMPARE(contentsOf(output), separatorBlock(1, path("a.txt")) + contentsOf(path("a.txt")));

    // The next merge starts again from the beginning into a new output.
    write(path("b.bin"), b);
    // The broken merge has left its partial output, which the next one has to replace.
    w_->controls().ChkOverWrite->click();
    clickGo();
    // Still the message of the first merge; the second adds none.
    QCOMPARE(w_->messages().shown().size(), 1);
    QByteArray expected;
    for (const char *name : {"a.txt", "b.bin", "データ.txt"}) {
        expected += separatorBlock(1, path(name)) + contentsOf(path(name));
    }
    QCOMPARE(contentsOf(output), expected);
}

QTEST_MAIN(WindowMergeTest)
#include "WindowMergeTest.moc"
