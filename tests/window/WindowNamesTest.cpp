// File names that are not valid UTF-8 go from a drop through the list and
// the proposal into a mode-1 merge byte for byte, through the real
// libRavelox.so; only the screen shows a stand-in for the stray bytes.
#include "PathCodec.h"
#include "SeparatorModeBox.h"
#include "WindowTest.h"

#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kStandIn = QString(QChar(0xFFFD));

void writeFile(const QByteArray &path, const QByteArray &contents) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QCOMPARE(::write(fd, contents.constData(), static_cast<size_t>(contents.size())),
             static_cast<ssize_t>(contents.size()));
    ::close(fd);
}

QByteArray readFile(const QByteArray &path) {
    QByteArray contents;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return contents;
    }
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        contents.append(buffer, got);
    }
    ::close(fd);
    return contents;
}

// A text/uri-list as a file manager sends it, escaped by Qt, not by the
// program's own code.
std::unique_ptr<QMimeData> uriListOf(const QList<QByteArray> &paths) {
    QByteArray list;
    for (const QByteArray &path : paths) {
        list += "file://" + path.toPercentEncoding("/") + "\r\n";
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), list);
    return data;
}

QByteArray modeOneBlock(const QByteArray &path) {
    const QByteArray rule(30, '-');
    return "\r\n" + rule + "\r\n" + path + "\r\n" + rule + "\r\n\r\n";
}

} // namespace

class WindowNamesTest : public WindowTest {
    Q_OBJECT

private slots:
    void namesSurviveFromDropToMerge_data();
    void namesSurviveFromDropToMerge();
    void editingTheProposalKeepsItsBytes();
    void filesOnAnotherHostAreNoFiles();
    void aRefusedFolderIsNamedWithStandIns();

private:
    QByteArray folder() const { return QFile::encodeName(dir_->path()) + '/'; }
    QStringList shownPaths(const QStringList &names) const;
    void mergeInModeOne();
};

QStringList WindowNamesTest::shownPaths(const QStringList &names) const {
    QStringList shown;
    for (const QString &name : names) {
        shown.append(dir_->path() + '/' + name);
    }
    return shown;
}

void WindowNamesTest::mergeInModeOne() {
    w_->pickSepaMode(1);
    QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton);
}

void WindowNamesTest::namesSurviveFromDropToMerge_data() {
    QTest::addColumn<QList<QByteArray>>("dropped");
    // After the sort: the names as the list shows them, and as bytes.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<QByteArray>>("sorted");
    QTest::addColumn<QByteArray>("proposal");
    QTest::addColumn<QString>("proposalShown");

    QTest::newRow("valid UTF-8") << QList<QByteArray>{"\xE6\x97\xA5\xE6\x9C\xAC.txt"}
                                 << QStringList{QStringLiteral("日本.txt")}
                                 << QList<QByteArray>{"\xE6\x97\xA5\xE6\x9C\xAC.txt"}
                                 << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC.mrg")
                                 << QStringLiteral("日本.mrg");
    QTest::newRow("Latin-1") << QList<QByteArray>{"caf\xE9.txt"}
                             << QStringList{"caf" + kStandIn + ".txt"}
                             << QList<QByteArray>{"caf\xE9.txt"} << QByteArray("caf\xE9.mrg")
                             << "caf" + kStandIn + ".mrg";
    QTest::newRow("Shift_JIS") << QList<QByteArray>{"\x93\xFA\x96\x7B.txt"}
                               << QStringList{kStandIn + kStandIn + kStandIn + "{.txt"}
                               << QList<QByteArray>{"\x93\xFA\x96\x7B.txt"}
                               << QByteArray("\x93\xFA\x96\x7B.mrg")
                               << kStandIn + kStandIn + kStandIn + "{.mrg";
    QTest::newRow("a lone 0xFF") << QList<QByteArray>{"\xFF"} << QStringList{kStandIn}
                                 << QList<QByteArray>{"\xFF"} << QByteArray("\xFF.mrg")
                                 << kStandIn + ".mrg";
    // The escape of 0xFF sorts before U+FFFD itself; the two stay apart.
    QTest::newRow("U+FFFD beside 0xFF")
        << QList<QByteArray>{"x\xEF\xBF\xBD.txt", "x\xFF.txt"}
        << QStringList{"x" + kStandIn + ".txt", "x" + kStandIn + ".txt"}
        << QList<QByteArray>{"x\xFF.txt", "x\xEF\xBF\xBD.txt"} << QByteArray("x\xFF.mrg")
        << "x" + kStandIn + ".mrg";
    QTest::newRow("0xFE and 0xFF") << QList<QByteArray>{"x\xFF.txt", "x\xFE.txt"}
                                   << QStringList{"x" + kStandIn + ".txt", "x" + kStandIn + ".txt"}
                                   << QList<QByteArray>{"x\xFE.txt", "x\xFF.txt"}
                                   << QByteArray("x\xFE.mrg") << "x" + kStandIn + ".mrg";
}

void WindowNamesTest::namesSurviveFromDropToMerge() {
    QFETCH(QList<QByteArray>, dropped);
    QFETCH(QStringList, shown);
    QFETCH(QList<QByteArray>, sorted);
    QFETCH(QByteArray, proposal);
    QFETCH(QString, proposalShown);

    QList<QByteArray> paths;
    for (const QByteArray &name : dropped) {
        // Each file holds its own name, so the output shows which was read.
        writeFile(folder() + name, "contents of " + name + "\n");
        paths.append(folder() + name);
    }
    w_->drop(*uriListOf(paths));

    QCOMPARE(w_->messages().texts(), QStringList());
    QCOMPARE(w_->items(), shownPaths(shown));
    const WindowControls &c = w_->controls();
    QCOMPARE(c.PathOut->text(), dir_->path() + '/' + proposalShown);
    QCOMPARE(PathCodec::encode(c.PathOut->path()), folder() + proposal);

    mergeInModeOne();
    QByteArray expected;
    for (const QByteArray &name : sorted) {
        expected += modeOneBlock(folder() + name) + "contents of " + name + "\n";
    }
    QTRY_COMPARE(readFile(folder() + proposal), expected);
    QCOMPARE(w_->messages().texts(), QStringList());
}

// Changing the proposal's extension by hand keeps the stray bytes of the
// part that the edit left alone.
void WindowNamesTest::editingTheProposalKeepsItsBytes() {
    writeFile(folder() + "caf\xE9.txt", "coffee\n");
    w_->drop(*uriListOf({folder() + "caf\xE9.txt"}));
    PathTextBox *pathOut = w_->controls().PathOut;
    QCOMPARE(PathCodec::encode(pathOut->path()), folder() + "caf\xE9.mrg");

    pathOut->setFocus();
    QTest::keyClick(pathOut, Qt::Key_End);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(pathOut, Qt::Key_Backspace);
    }
    QTest::keyClicks(pathOut, "out");
    QCOMPARE(pathOut->text(), dir_->path() + "/caf" + kStandIn + ".out");
    QCOMPARE(PathCodec::encode(pathOut->path()), folder() + "caf\xE9.out");

    mergeInModeOne();
    QTRY_COMPARE(readFile(folder() + "caf\xE9.out"),
                 modeOneBlock(folder() + "caf\xE9.txt") + "coffee\n");
}

void WindowNamesTest::filesOnAnotherHostAreNoFiles() {
    writeFile(folder() + "a.txt", "a\n");
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), "file://otherhost" + folder() + "a.txt\r\n");
    w_->drop(*data);
    QCOMPARE(w_->messages().texts(), QStringList{"Illegal Dropped Files"});
    QCOMPARE(w_->items(), QStringList());
}

void WindowNamesTest::aRefusedFolderIsNamedWithStandIns() {
    QCOMPARE(::mkdir((folder() + "d\xFF").constData(), 0755), 0);
    w_->drop(*uriListOf({folder() + "d\xFF"}));
    QCOMPARE(w_->messages().texts(),
             QStringList{dir_->path() + "/d" + kStandIn + " is folder, ignored."});
    QCOMPARE(w_->items(), QStringList());
}

QTEST_MAIN(WindowNamesTest)
#include "WindowNamesTest.moc"
