// File names that are not valid UTF-8 go from a drop through the list and
// the proposal into a mode-1 merge byte for byte, through the real
// libRavelox.so; only the screen shows a stand-in for the stray bytes.
#include "ExpectedOutput.h"
#include "FileDrop.h"
#include "WindowTest.h"
#include "pathtext/PathCodec.h"
#include "window/PathTextBox.h"
#include "window/SeparatorModeBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test works on the real window and checks names twice: as the text on screen and as the
// bytes that PathCodec::encode gives back. Drop tests write files by their raw names, hand them
// over as a percent-encoded URI list, then compare the messages, the list, the proposal in PathOut
// and, where a merge runs, the output file. Edit tests need no files: they put bytes into PathOut,
// replay a table of steps through act() and compare the bytes left at the end. Comparing bytes
// matters because different stray bytes look the same on screen.
const QString kStandIn = QString(QChar(0xFFFD));

// O_EXCL makes a name that already exists a failure instead of quietly reusing the file. A failed
// check returns from this helper only, so the calling test runs on with the failure recorded.
void writeFile(const QByteArray &path, const QByteArray &contents) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QCOMPARE(::write(fd, contents.constData(), static_cast<size_t>(contents.size())),
             static_cast<ssize_t>(contents.size()));
    ::close(fd);
}

// A file that cannot be opened reads as empty, just like an empty one, so a test can poll for an
// output that the merge has not created yet.
QByteArray readFile(const QByteArray &path) {
    QByteArray contents;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return contents;
    }
    char buffer[4096];
    // Both the end of the file (0) and a read error (-1) end the loop. The length is passed to
    // append because the buffer has no terminating zero.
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
        // Slashes stay as they are and stray bytes become escapes: "caf\xE9.txt" ends the URI as
        // "caf%E9.txt". Entries of a URI list end in CR LF.
        list += "file://" + path.toPercentEncoding("/") + "\r\n";
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), list);
    return data;
}

// The separator block expected before a file's contents in mode 1, built from the path's bytes so
// that stray ones must reach the output unchanged.
QByteArray modeOneBlock(const QByteArray &path) {
    return QByteArray::fromStdString(ExpectedOutput::separatorBlock(1, path.toStdString()));
}

} // namespace

class WindowNamesTest : public WindowTest {
    Q_OBJECT

private slots:
    void namesSurviveFromDropToMerge_data();
    void namesSurviveFromDropToMerge();
    void editingTheProposalKeepsItsBytes();
    void editsKeepEveryByteTheyDidNotTouch_data();
    void editsKeepEveryByteTheyDidNotTouch();
    void filesOnAnotherHostAreNoFiles();
    void aRefusedFolderIsNamedWithStandIns();

protected:
    void finish() override;

private:
    // Ends in a slash, so a name can be appended as raw bytes without passing through QString.
    QByteArray folder() const { return QFile::encodeName(dir_->path()) + '/'; }
    QStringList shownPaths(const QStringList &names) const;
    void mergeInModeOne();
    // One step of an edit table on PathOut.
    void act(PathTextBox *box, const QString &step);
};

// Qt removes the test's folder by text, which cannot name an entry whose
// bytes are not UTF-8: such entries would keep the folder. They go here, by
// their bytes.
void WindowNamesTest::finish() {
    const QByteArray base = folder();
    DIR *dir = ::opendir(base.constData());
    if (dir == nullptr) {
        return;
    }
    // All names are gathered before the first removal, so the folder does not change while readdir
    // walks it.
    std::vector<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    for (const QByteArray &name : names) {
        const QByteArray path = base + name;
        // unlink fails on a folder, and rmdir then removes it if it is empty, as the one made by
        // aRefusedFolderIsNamedWithStandIns is.
        if (::unlink(path.constData()) != 0) {
            ::rmdir(path.constData());
        }
    }
}

// Expected list entries in display form. They hold U+FFFD where a byte was stray, so they serve
// for comparing and not for opening files.
QStringList WindowNamesTest::shownPaths(const QStringList &names) const {
    QStringList shown;
    for (const QString &name : names) {
        shown.append(dir_->path() + '/' + name);
    }
    return shown;
}

// The mode must be picked before the click that starts the merge. The merge runs on a worker, so
// callers poll for the output instead of reading it once.
void WindowNamesTest::mergeInModeOne() {
    w_->pickSepaMode(1);
    QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton);
}

void WindowNamesTest::namesSurviveFromDropToMerge_data() {
    QTest::addColumn<QList<QByteArray>>("dropped");
    // After the sort: the names as the list shows them, and as bytes.
    QTest::addColumn<QStringList>("shown");
    // The order in which the merge must write the files. When two names look alike in "shown",
    // only this column tells which comes first.
    QTest::addColumn<QList<QByteArray>>("sorted");
    // The first sorted name with its extension replaced by .mrg, or with .mrg appended if it has
    // none.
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
    // Dropped in reverse order: 0xFE must still sort before 0xFF, and the proposal follows the
    // sorted first name, not the first one dropped.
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
    // The text check above would also pass if 0xFE had turned into 0xFF or into a real U+FFFD;
    // only the encoded path shows that the byte was kept.
    QCOMPARE(PathCodec::encode(c.PathOut->path()), folder() + proposal);

    mergeInModeOne();
    QByteArray expected;
    for (const QByteArray &name : sorted) {
        expected += modeOneBlock(folder() + name) + "contents of " + name + "\n";
    }
    // Polls until the output holds every block and its contents in sorted order, or the wait times
    // out. The messages are checked afterwards, so that they cover the merge as well.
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
    // Three backspaces take "mrg" and leave the dot, so typing "out" gives "caf\xE9.out" without
    // touching the stray byte.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(pathOut, Qt::Key_Backspace);
    }
    QTest::keyClicks(pathOut, "out");
    QCOMPARE(pathOut->text(), dir_->path() + "/caf" + kStandIn + ".out");
    QCOMPARE(PathCodec::encode(pathOut->path()), folder() + "caf\xE9.out");

    mergeInModeOne();
    // The output is opened by its bytes, so a merge that wrote to a name with U+FFFD in it would
    // leave this read empty.
    QTRY_COMPARE(readFile(folder() + "caf\xE9.out"),
                 modeOneBlock(folder() + "caf\xE9.txt") + "coffee\n");
}

// Plain words are keys or standard commands. The prefixes "type:", "clip:", "menu:" and "drop:"
// are all five characters long, which is why sliced(5) yields the argument in each branch. An
// unknown step fails the test.
void WindowNamesTest::act(PathTextBox *box, const QString &step) {
    const QMap<QString, Qt::Key> keys{{"home", Qt::Key_Home},     {"end", Qt::Key_End},
                                      {"left", Qt::Key_Left},     {"right", Qt::Key_Right},
                                      {"delete", Qt::Key_Delete}, {"backspace", Qt::Key_Backspace}};
    const QMap<QString, QKeySequence::StandardKey> commands{
        {"undo", QKeySequence::Undo},   {"redo", QKeySequence::Redo},
        {"cut", QKeySequence::Cut},     {"copy", QKeySequence::Copy},
        {"paste", QKeySequence::Paste}, {"all", QKeySequence::SelectAll}};
    if (keys.contains(step)) {
        QTest::keyClick(box, keys[step]);
    } else if (step == "shift+right") {
        QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    } else if (commands.contains(step)) {
        QTest::keySequence(box, QKeySequence(commands[step]));
    } else if (step.startsWith("type:")) {
        // As a keyboard layout or an input method sends any character.
        for (const QChar c : step.sliced(5)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &press);
        }
    } else if (step.startsWith("clip:")) {
        QGuiApplication::clipboard()->setText(step.sliced(5));
    } else if (step.startsWith("menu:")) {
        // Picks the command of the box's context menu by its words.
        bool picked = false;
        // Queued before the event is sent, because the menu is expected to run its own event loop
        // inside the box's handler. The timer fires in that loop, and its captured locals are
        // still alive then. If no menu is open, picked stays false.
        QTimer::singleShot(0, box, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu != nullptr) {
                for (QAction *action : menu->actions()) {
                    // Drops the shortcut after the tab and the mnemonic mark, so "&Undo\tCtrl+Z"
                    // matches "menu:Undo". A disabled command does not count as picked, so the
                    // step fails.
                    if (action->text().section(u'\t', 0, 0).remove(u'&') == step.sliced(5) &&
                        action->isEnabled()) {
                        picked = true;
                        action->trigger();
                    }
                }
                // Triggering an action from code does not close the menu; without this its event
                // loop would keep sendEvent from returning.
                menu->close();
            }
        });
        const QPoint at = box->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, box->mapToGlobal(at));
        QCoreApplication::sendEvent(box, &event);
        QVERIFY2(picked, qPrintable(step));
    } else if (step.startsWith("drop:")) {
        // Text from another box of the program, its bytes given in hex.
        const QByteArray bytes = QByteArray::fromHex(step.sliced(5).toLatin1());
        QMimeData data;
        data.setText(PathCodec::displayText(PathCodec::decode(bytes)));
        data.setData(PathTextBox::kBytesType, bytes);
        QVERIFY(FileDrop::deliver(box, data).dropAccepted);
    } else {
        QFAIL(qPrintable("no such step: " + step));
    }
}

void WindowNamesTest::editsKeepEveryByteTheyDidNotTouch_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("after");

    const QStringList toTheStandIn{"home", "right", "right", "right"};
    QTest::newRow("undo of a deleted stand-in")
        << QByteArray("caf\xE9.mrg") << toTheStandIn + QStringList{"delete", "undo"}
        << QByteArray("caf\xE9.mrg");
    QTest::newRow("redo of the deletion, then undo")
        << QByteArray("caf\xE9.mrg") << toTheStandIn + QStringList{"delete", "undo", "redo"}
        << QByteArray("caf.mrg");
    // Typing after the deletion must be an undo step of its own: the first undo removes the "x",
    // the second brings back 0xE9.
    QTest::newRow("undo twice over typing and a deletion")
        << QByteArray("caf\xE9.mrg")
        << toTheStandIn + QStringList{"delete", "end", "type:x", "undo", "undo"}
        << QByteArray("caf\xE9.mrg");
    QTest::newRow("cut and paste of a stand-in")
        << QByteArray("caf\xE9.mrg")
        << toTheStandIn + QStringList{"shift+right", "cut", "end", "paste"}
        << QByteArray("caf.mrg\xE9");
    // "end" drops the selection, so the paste appends a second copy. In the next row the selection
    // stays and the paste replaces it.
    QTest::newRow("copy and paste of the whole text")
        << QByteArray("caf\xE9.mrg") << QStringList{"all", "copy", "end", "paste"}
        << QByteArray("caf\xE9.mrgcaf\xE9.mrg");
    QTest::newRow("paste of the whole text over itself")
        << QByteArray("caf\xE9.mrg") << QStringList{"all", "copy", "paste"}
        << QByteArray("caf\xE9.mrg");
    // The cut empties the box, the two pastes give one copy and then two, and the undo takes back
    // only the second.
    QTest::newRow("undo of a paste")
        << QByteArray("caf\xE9.mrg") << QStringList{"all", "cut", "paste", "paste", "undo"}
        << QByteArray("caf\xE9.mrg");
    QTest::newRow("undo and redo from the context menu")
        << QByteArray("caf\xE9.mrg")
        << toTheStandIn + QStringList{"delete", "menu:Undo", "menu:Redo", "menu:Undo"}
        << QByteArray("caf\xE9.mrg");
    QTest::newRow("cut and paste from the context menu")
        << QByteArray("caf\xE9.mrg")
        << toTheStandIn + QStringList{"shift+right", "menu:Cut", "end", "menu:Paste"}
        << QByteArray("caf.mrg\xE9");
    QTest::newRow("delete the first of two stand-ins")
        << QByteArray("x\xFE\xFF") << QStringList{"home", "right", "delete"} << QByteArray("x\xFF");
    QTest::newRow("backspace over the first of two stand-ins")
        << QByteArray("x\xFE\xFF") << QStringList{"home", "right", "right", "backspace"}
        << QByteArray("x\xFF");
    QTest::newRow("backspace over the second of two stand-ins")
        << QByteArray("x\xFE\xFF") << QStringList{"end", "backspace"} << QByteArray("x\xFE");
    // The expected literal is split after \xFE because "a" is a hex digit and would otherwise be
    // read as part of the escape.
    QTest::newRow("typing between two stand-ins")
        << QByteArray("x\xFE\xFF") << QStringList{"home", "right", "right", "type:a"}
        << QByteArray("x\xFE"
                      "a\xFF");
    // The cursor goes between the two, 0xFF is selected and cut, and after one more step left it
    // is pasted between "x" and 0xFE.
    QTest::newRow("cut of the second stand-in, pasted before the first")
        << QByteArray("x\xFE\xFF")
        << QStringList{"end", "left", "shift+right", "cut", "left", "paste"}
        << QByteArray("x\xFF\xFE");
    QTest::newRow("a typed U+FFFD is that character")
        << QByteArray("x\xFE") << QStringList{"end", "type:" + QString(QChar(0xFFFD))}
        << QByteArray("x\xFE\xEF\xBF\xBD");
    // The clipboard is given text only, with no bytes beside it, so the characters are encoded:
    // U+FFFD as EF BF BD and é as C3 A9.
    QTest::newRow("text from outside, as UTF-8")
        << QByteArray("x\xFE")
        << QStringList{"clip:" + QString(QChar(0xFFFD)) + QStringLiteral("é"), "end", "paste"}
        << QByteArray("x\xFE\xEF\xBF\xBD\xC3\xA9");
    QTest::newRow("a dropped piece of a path")
        << QByteArray("x\xFE") << QStringList{"end", "drop:ffe9"} << QByteArray("x\xFE\xFF\xE9");
}

void WindowNamesTest::editsKeepEveryByteTheyDidNotTouch() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, after);
    PathTextBox *box = w_->controls().PathOut;
    box->setPath(PathCodec::decode(before));
    box->setFocus();
    for (const QString &step : steps) {
        act(box, step);
        // Checked after every step, so text and path may not drift apart even for a moment that a
        // later step would cover up.
        QCOMPARE(box->text(), PathCodec::displayText(box->path()));
    }
    QCOMPARE(PathCodec::encode(box->path()), after);
}

void WindowNamesTest::filesOnAnotherHostAreNoFiles() {
    writeFile(folder() + "a.txt", "a\n");
    auto data = std::make_unique<QMimeData>();
    // The file does exist under this path here, so code that ignored the host name would find and
    // list it.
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
