// The ways into the input list besides a drop: its context menu, its keys,
// the file dialog and the clipboard, each running a button's handler or the
// drop handler; and all of them refused while a merge runs.
#include "FileDialogAnswer.h"
#include "SlowEngine.h"
#include "WindowUnderTest.h"
#include "pathtext/PathCodec.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// The menu's item texts in menu order, separators left out. Tests also use a text's position here
// as its index into commands(menu), so the two orders have to match: "Paste" is at 3 here and has
// to be the fourth command there.
const QStringList kMenuItems{"Undo",
                             "Redo",
                             "Add Files…",
                             "Paste",
                             "Add the Other Pieces",
                             "Move Up",
                             "Move Down",
                             "Move to Top",
                             "Move to Bottom",
                             "Sort Ascending",
                             "Sort Descending",
                             "Sort by Number",
                             "Sort by Number, Descending",
                             "Remove",
                             "Clear List"};

// Dropping the separators is what lets position i of the result be compared with position i of
// kMenuItems.
QList<QAction *> commands(QMenu *menu) {
    QList<QAction *> items;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator()) {
            items.append(action);
        }
    }
    return items;
}

} // namespace

// Runs the list's menu, keys, paste and file dialog against a real window built on a SlowEngine
// and a temporary folder, all three made anew by init() for each test row. A test fills the list
// with makeList(), acts through openMenu() or a key click, and then compares items, selection,
// output path and messages. A file dialog needs its answer set up by answerFileDialog() before the
// key that opens it. Positions in the list count from 1, and 0 stands for no selection.
class WindowListMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuOpensWithItsItemsEnabledAsTheirButtons_data();
    void menuOpensWithItsItemsEnabledAsTheirButtons();
    void menuItemsRunTheirButtonsHandlers_data();
    void menuItemsRunTheirButtonsHandlers();
    void keysActWhileTheListHasTheFocus_data();
    void keysActWhileTheListHasTheFocus();
    void redoKeysMakeTheUndoneChangeAgain();
    void pasteAddsCopiedFilesAsADrop_data();
    void pasteAddsCopiedFilesAsADrop();
    void addFilesDialogAddsTheChosenFilesAsADrop_data();
    void addFilesDialogAddsTheChosenFilesAsADrop();
    void dialogNamesKeepTheirBytes_data();
    void dialogNamesKeepTheirBytes();
    void everyWayInIsRefusedDuringAMerge();

private:
    // Full path of a name inside the test's folder; the file need not exist.
    QString path(const QString &name) const { return dir_->filePath(name); }
    QStringList paths(const QStringList &names) const;
    // The list b, c, a, d (the first `count` of them) with an item selected.
    void makeList(int count, int selected);
    // Returns the popup menu that is open afterwards, or null when none opened. A `how` other than
    // the two key names means the right button.
    QMenu *openMenu(const QString &how);
    InputListView *list() const { return w_->controls().PathInList; }
    // Answers the next file dialog: types `typed` into its file name field
    // and presses Enter, or Escape when typed is empty; notes where it
    // started.
    void answerFileDialog(const QString &typed);

    // The window is built on *engine_ and its items name files in dir_. Declared in this order,
    // the members are destroyed window first, as cleanup() does it too.
    std::unique_ptr<SlowEngine> engine_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WindowUnderTest> w_;
    // Written by the callback that answerFileDialog() installs; the count shows that a dialog
    // opened once, or not at all.
    QString dialogStartedIn_;
    int fileDialogs_ = 0;
};

void WindowListMenuTest::init() {
    engine_ = std::make_unique<SlowEngine>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt", "sub/e.txt"}) {
        // mkpath also succeeds on a folder that exists, so the plain names pass through it
        // unchanged and "sub/e.txt" makes the folder "sub", which a paste row uses as a folder
        // among files.
        QVERIFY(QDir(dir_->path()).mkpath(QFileInfo(path(name)).path()));
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    w_ = std::make_unique<WindowUnderTest>(*engine_);
    // Without an active window QApplication::focusWidget() is null, and the tests that check the
    // focus would fail.
    QVERIFY(QTest::qWaitForWindowActive(&w_->window()));
    // One test object serves all rows, so what the last dialog left in these fields has to go.
    dialogStartedIn_.clear();
    fileDialogs_ = 0;
    // The clipboard outlives the window; a file list left by an earlier row would enable Paste in
    // the menu test, which expects it disabled.
    QGuiApplication::clipboard()->clear();
}

// Runs after a failed test too, which may have returned with its menu still open. The popup is
// closed while its window still exists; then the window goes before the engine and the folder it
// was built on.
void WindowListMenuTest::cleanup() {
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    w_.reset();
    engine_.reset();
    dir_.reset();
}

QStringList WindowListMenuTest::paths(const QStringList &names) const {
    QStringList full;
    for (const QString &name : names) {
        full.append(path(name));
    }
    return full;
}

// Takes a count from 0 to 4 and a position from 0 to count; position 0 leaves the selection as the
// drops made it.
void WindowListMenuTest::makeList(int count, int selected) {
    const QStringList names = QStringList{"b.txt", "c.txt", "a.txt", "d.txt"}.first(count);
    // A drop into an empty list sorts, so b goes in alone and the rest follow in a second drop,
    // which keeps its order. With count 3 the drops are {b} and {c, a}, giving b, c, a; one drop
    // of all three would give a, b, c. The first drop also sets the output path to b.mrg, which
    // later checks rely on.
    if (count >= 1) {
        w_->dropFiles({path(names[0])});
    }
    // With a single item there is nothing left for a second drop, and Ctrl+Z would then take back
    // the first one.
    if (count >= 2) {
        w_->dropFiles(paths(names.mid(1)));
    }
    QCOMPARE(w_->items(), paths(names));
    if (selected >= 1) {
        w_->clickItem(selected);
    }
    // The keys under test act while the list has the focus.
    list()->setFocus();
}

QMenu *WindowListMenuTest::openMenu(const QString &how) {
    if (how == "Menu key") {
        // The X11 platform turns the Menu key into this event for the
        // widget with the focus.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        // sendEvent delivers at once, so the menu is already open, or refused, when the function
        // looks for it below.
        QApplication::sendEvent(list(), &event);
    } else if (how == "Shift+F10") {
        QTest::keyClick(list(), Qt::Key_F10, Qt::ShiftModifier);
    } else {
        // The right button on the first row, or below the rows: on X11 the
        // press selects and the menu follows it.
        QWidget *rows = list()->viewport();
        // On an empty list this index is invalid, and the point chosen is 5 pixels above the
        // bottom of the viewport instead of the middle of the first row.
        const QModelIndex first = list()->model()->index(0, 0);
        const QPoint at = first.isValid() ? QPoint(20, list()->visualRect(first).center().y())
                                          : QPoint(20, rows->height() - 5);
        QTest::mousePress(rows, Qt::RightButton, {}, at);
        // A synthetic press brings no context menu event with it, so the event is sent by hand
        // between press and release, with the same point in both local and global coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
        QApplication::sendEvent(rows, &event);
        QTest::mouseRelease(rows, Qt::RightButton, {}, at);
    }
    // The cast passes null through, so a refused menu and a popup that is no QMenu both give null.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// Has to be called before the key that opens the dialog, since the tests read the list straight
// after that key click. The callback counts the dialog and notes its folder as an absolute path,
// the form the test compares with.
void WindowListMenuTest::answerFileDialog(const QString &typed) {
    FileDialogAnswer::install(w_->modalWindows(), typed, [this](QFileDialog *dialog) {
        ++fileDialogs_;
        dialogStartedIn_ = dialog->directory().absolutePath();
    });
}

// The number is both the length of the list and the selected position, so the last item is
// selected before the menu opens.
void WindowListMenuTest::menuOpensWithItsItemsEnabledAsTheirButtons_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("items");

    QTest::newRow("Menu key, empty list") << "Menu key" << 0;
    QTest::newRow("Shift+F10, one item") << "Shift+F10" << 1;
    // Position 2 is selected beforehand, so a press on the first row has to move the selection to
    // 1.
    QTest::newRow("right button, two items") << "right button" << 2;
    QTest::newRow("right button, empty list") << "right button" << 0;
    QTest::newRow("Menu key, four items") << "Menu key" << 4;
}

void WindowListMenuTest::menuOpensWithItsItemsEnabledAsTheirButtons() {
    QFETCH(QString, how);
    QFETCH(int, items);

    makeList(items, items);
    QMenu *menu = openMenu(how);
    QVERIFY(menu != nullptr);
    const QList<QAction *> actions = commands(menu);
    QStringList texts;
    for (QAction *action : actions) {
        texts.append(action->text());
    }
    // Compared first, because the checks below look actions up by their position in kMenuItems.
    QCOMPARE(texts, kMenuItems);
    const WindowControls &c = w_->controls();
    // The items that stand for a button are enabled as it is; the others as
    // the list and the clipboard (emptied for each test) say.
    const QHash<QString, QToolButton *> buttons{
        {"Move Up", c.CmdUp},           {"Move Down", c.CmdDown},
        {"Move to Top", c.CmdUp},       {"Move to Bottom", c.CmdDown},
        {"Sort Ascending", c.CmdSort0}, {"Sort Descending", c.CmdSort1},
        {"Sort by Number", c.CmdSort0}, {"Sort by Number, Descending", c.CmdSort1},
        {"Remove", c.CmdDelete},        {"Clear List", c.CmdReset}};
    // Undo is enabled from one item on because the drops of makeList() can be taken back; nothing
    // has been undone yet, so Redo stays disabled.
    const QHash<QString, bool> others{{"Undo", items >= 1},
                                      {"Redo", false},
                                      {"Add Files…", true},
                                      {"Paste", false},
                                      {"Add the Other Pieces", false}};
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // A text found in neither map gives false, the default of value().
        const bool enabled =
            buttons.contains(texts[i]) ? buttons[texts[i]]->isEnabled() : others.value(texts[i]);
        QVERIFY2(actions[i]->isEnabled() == enabled, qPrintable(texts[i]));
    }
    // Matching the buttons would also pass if button and item were wrong together, so two items
    // are checked against the count itself: with one item Remove is enabled and Move to Top is
    // not.
    QCOMPARE(actions[kMenuItems.indexOf("Remove")]->isEnabled(), items >= 1);
    QCOMPARE(actions[kMenuItems.indexOf("Move to Top")]->isEnabled(), items >= 2);
    // A screen reader names every item as it reads.
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(menu);
    QStringList names;
    for (int i = 0; i < tree->childCount(); ++i) {
        // Separators are children of the menu as well but have another role, so they are skipped
        // as in commands().
        if (tree->child(i)->role() == QAccessible::MenuItem) {
            names.append(tree->child(i)->text(QAccessible::Name));
        }
    }
    QCOMPARE(names, kMenuItems);
    // The right button selects the row it was pressed on, or keeps the
    // selection beside the rows.
    QCOMPARE(w_->selectedPosition(), how == "right button" && items > 0 ? 1 : items);
    // Escape closes the menu without running a command, and the list keeps its length.
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(w_->items().size(), items);
}

// The last column is the position selected afterwards, with 0 for an empty list.
void WindowListMenuTest::menuItemsRunTheirButtonsHandlers_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selectedAfter");

    // The list starts as b, c, a with item 2 selected.
    QTest::newRow("Move Up") << "Move Up" << QStringList{"c", "b", "a"} << 1;
    // The selection follows the moved item: c goes from 2 to 3 and stays selected.
    QTest::newRow("Move Down") << "Move Down" << QStringList{"b", "a", "c"} << 3;
    QTest::newRow("Sort Ascending") << "Sort Ascending" << QStringList{"a", "b", "c"} << 1;
    QTest::newRow("Sort Descending") << "Sort Descending" << QStringList{"c", "b", "a"} << 1;
    // With c gone, a moves up into position 2 and is the selected item there.
    QTest::newRow("Remove") << "Remove" << QStringList{"b", "a"} << 2;
    QTest::newRow("Clear List") << "Clear List" << QStringList{} << 0;
    QTest::newRow("Move to Top") << "Move to Top" << QStringList{"c", "b", "a"} << 1;
    QTest::newRow("Move to Bottom") << "Move to Bottom" << QStringList{"b", "a", "c"} << 3;
    // The names hold no digits, so sorting by number gives the same order here as the plain sort.
    QTest::newRow("Sort by Number") << "Sort by Number" << QStringList{"a", "b", "c"} << 1;
    QTest::newRow("Sort by Number, Descending")
        << "Sort by Number, Descending" << QStringList{"c", "b", "a"} << 1;
    // The last change was the drop of c and a onto b.
    QTest::newRow("Undo") << "Undo" << QStringList{"b"} << 1;
}

void WindowListMenuTest::menuItemsRunTheirButtonsHandlers() {
    QFETCH(QString, item);
    QFETCH(QStringList, items);
    QFETCH(int, selectedAfter);

    makeList(3, 2);
    QMenu *menu = openMenu("Menu key");
    QVERIFY(menu != nullptr);
    for (QAction *action : commands(menu)) {
        if (action->text() == item) {
            // Making the item active and pressing Return takes the path of a user who walks the
            // menu with the arrow keys, rather than triggering the action directly.
            menu->setActiveAction(action);
        }
    }
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QStringList expected;
    for (const QString &name : items) {
        expected.append(path(name + ".txt"));
    }
    QCOMPARE(w_->items(), expected);
    QCOMPARE(w_->selectedPosition(), selectedAfter);
    // The output path came from the first drop of b and survives moves, sorts, Remove and Undo,
    // even where b is no longer first. Clear List is the row that empties it.
    QCOMPARE(w_->controls().PathOut->text(), items.isEmpty() ? QString() : path("b.mrg"));
    QCOMPARE(w_->controls().CmdGo->isEnabled(), !items.isEmpty());
}

void WindowListMenuTest::keysActWhileTheListHasTheFocus_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selectedAfter");

    // QTest wants a value of exactly the column's type, so keys and modifiers are stored as int
    // and turned back into Qt types in the test.
    const int alt = Qt::AltModifier;
    const QStringList bcad{"b", "c", "a", "d"};
    // The list starts as b, c, a, d (or the first `count` of them). A key
    // that passed on to the list would also move the selection.
    QTest::newRow("Delete") << 4 << 2 << int(Qt::Key_Delete) << 0 << QStringList{"b", "a", "d"}
                            << 2;
    // No item follows the removed one, so the selection falls back to the new last position, 3.
    QTest::newRow("Delete the last")
        << 4 << 4 << int(Qt::Key_Delete) << 0 << QStringList{"b", "c", "a"} << 3;
    QTest::newRow("Delete on an empty list")
        << 0 << 0 << int(Qt::Key_Delete) << 0 << QStringList{} << 0;
    QTest::newRow("Alt+Up") << 4 << 3 << int(Qt::Key_Up) << alt << QStringList{"b", "a", "c", "d"}
                            << 2;
    // The first item cannot go higher; the order and the selection both stay.
    QTest::newRow("Alt+Up on the first") << 4 << 1 << int(Qt::Key_Up) << alt << bcad << 1;
    QTest::newRow("Alt+Down") << 4 << 2 << int(Qt::Key_Down) << alt
                              << QStringList{"b", "a", "c", "d"} << 3;
    QTest::newRow("Alt+Down on the last") << 4 << 4 << int(Qt::Key_Down) << alt << bcad << 4;
    QTest::newRow("Alt+Down with its button disabled")
        << 1 << 1 << int(Qt::Key_Down) << alt << QStringList{"b"} << 1;
    // Jumps past all items in one step: a goes from 3 to 1, and b and c each move down by one.
    QTest::newRow("Alt+Home") << 4 << 3 << int(Qt::Key_Home) << alt
                              << QStringList{"a", "b", "c", "d"} << 1;
    QTest::newRow("Alt+End") << 4 << 2 << int(Qt::Key_End) << alt << QStringList{"b", "a", "d", "c"}
                             << 4;
    // The drop of c, a and d onto b taken back; in PathOut, its text's undo.
    QTest::newRow("Ctrl+Z") << 4 << 2 << int(Qt::Key_Z) << int(Qt::ControlModifier)
                            << QStringList{"b"} << 1;
}

void WindowListMenuTest::keysActWhileTheListHasTheFocus() {
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, items);
    QFETCH(int, selectedAfter);

    makeList(count, selected);
    QTest::keyClick(list(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QStringList expected;
    for (const QString &name : items) {
        expected.append(path(name + ".txt"));
    }
    QCOMPARE(w_->items(), expected);
    QCOMPARE(w_->selectedPosition(), selectedAfter);
    // The command must leave the focus in the list, so that a second key would act there too.
    QCOMPARE(QApplication::focusWidget(), list());
    QVERIFY(w_->messages().shown().isEmpty());

    // Away from the list the keys belong to the other controls.
    QLineEdit *pathOut = w_->controls().PathOut;
    // The same key is now pressed in the output field. `expected` already holds the first press's
    // result, so a key that still reached the list would change it once more: after Delete, b, a,
    // d would lose another item.
    pathOut->setFocus();
    QTest::keyClick(pathOut, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w_->items(), expected);
}

// Ctrl+Shift+Z, and Ctrl+Y as other programs have it, redo what Ctrl+Z took
// back.
void WindowListMenuTest::redoKeysMakeTheUndoneChangeAgain() {
    // Both redo keys can share one list, because each turn of the loop ends with the full list it
    // began with.
    makeList(4, 2);
    const QStringList full = w_->items();
    for (const QKeyCombination redo : {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}) {
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        // One undo takes back the whole second drop, c, a and d together, not one file.
        QCOMPARE(w_->items(), paths({"b.txt"}));
        QTest::keyClick(list(), redo.key(), redo.keyboardModifiers());
        QCOMPARE(w_->items(), full);
        // With one item left CmdUp had nothing to move; the redo has to bring back the buttons'
        // state along with the items.
        QCOMPARE(w_->controls().CmdUp->isEnabled(), true);
    }
}

// `format` is the MIME type put on the clipboard, and an empty one leaves the clipboard empty.
// `count` items, starting with b, are in the list before the paste.
void WindowListMenuTest::pasteAddsCopiedFilesAsADrop_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("clipboard");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("messages");

    const QString gnome = "x-special/gnome-copied-files";
    // % stands for the test's folder.
    const QByteArray ca = "file://%/c.txt\nfile://%/a.txt";
    // The clipboard names c before a, and the list shows a before c, since a paste into an empty
    // list sorts.
    QTest::newRow("copied in a file manager")
        << gnome << "copy\n" + ca << 0 << QStringList{"a", "c"} << QStringList{};
    QTest::newRow("cut in a file manager")
        << gnome << "cut\n" + ca << 0 << QStringList{"a", "c"} << QStringList{};
    // Onto a list that holds b the same two files are appended in clipboard order.
    QTest::newRow("onto a list with items")
        << gnome << "copy\n" + ca << 1 << QStringList{"b", "c", "a"} << QStringList{};
    QTest::newRow("a folder among the files")
        << gnome << QByteArray("copy\nfile://%/c.txt\nfile://%/sub\n") << 0 << QStringList{"c"}
        << QStringList{"%/sub is folder, ignored."};
    QTest::newRow("a uri-list only")
        << "text/uri-list" << QByteArray("file://%/c.txt\r\nfile://%/a.txt\r\n") << 0
        << QStringList{"a", "c"} << QStringList{};
    // A path as plain text is no file list: nothing is added, and no message is shown either.
    QTest::newRow("text only") << "text/plain" << QByteArray("%/a.txt") << 0 << QStringList{}
                               << QStringList{};
    QTest::newRow("web addresses only")
        << "text/uri-list" << QByteArray("https://example.org/a.txt\r\n") << 1 << QStringList{"b"}
        << QStringList{"Illegal Dropped Files"};
    // The format is that of a file list but names no file, so the paste is answered with the
    // message, unlike the text row.
    QTest::newRow("an empty file list") << gnome << QByteArray("copy\n") << 0 << QStringList{}
                                        << QStringList{"Illegal Dropped Files"};
    QTest::newRow("an empty clipboard")
        << QString() << QByteArray() << 0 << QStringList{} << QStringList{};
}

void WindowListMenuTest::pasteAddsCopiedFilesAsADrop() {
    QFETCH(QString, format);
    QFETCH(QByteArray, clipboard);
    QFETCH(int, count);
    QFETCH(QStringList, items);
    QFETCH(QStringList, messages);

    makeList(count, count);
    if (!format.isEmpty()) {
        auto *data = new QMimeData;
        // The file addresses need the folder percent-encoded, with its slashes kept. The messages
        // further down use the plain path instead.
        data->setData(format, clipboard.replace("%", QUrl::toPercentEncoding(dir_->path(), "/")));
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // The menu's Paste is enabled exactly when the clipboard holds a file
    // list; the key pastes either way.
    QMenu *menu = openMenu("Menu key");
    QVERIFY(menu != nullptr);
    const QList<QAction *> actions = commands(menu);
    const qsizetype paste = kMenuItems.indexOf("Paste");
    QCOMPARE(actions[paste]->shortcut(), QKeySequence(QKeySequence::Paste));
    // "copied" matches the gnome format's name; text and the empty clipboard leave Paste disabled.
    QCOMPARE(actions[paste]->isEnabled(), format == "text/uri-list" || format.contains("copied"));
    // The menu is closed before the key is sent, so that the paste comes from the list's own key
    // and not from an open popup.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(list(), Qt::Key_V, Qt::ControlModifier);
    QStringList expected;
    for (const QString &name : items) {
        expected.append(path(name + ".txt"));
    }
    QCOMPARE(w_->items(), expected);
    QStringList shown;
    for (QString message : messages) {
        shown.append(message.replace("%", dir_->path()));
    }
    QCOMPARE(w_->messages().texts(), shown);
    // A first paste sorts and proposes the output, as a first drop does.
    QCOMPARE(w_->controls().PathOut->text(),
             items.isEmpty() ? QString() : path(items.first() + ".mrg"));
}

// Names are typed as the dialog takes several of them, each in quotes. `startsIn` is the folder
// the dialog must open in: the home folder for an empty list, otherwise the last item's.
void WindowListMenuTest::addFilesDialogAddsTheChosenFilesAsADrop_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("startsIn");
    QTest::addColumn<QStringList>("items");

    // % stands for the test's folder.
    QTest::newRow("several files into the empty list")
        << 0 << R"("%/c.txt" "%/a.txt" "%/b.txt")" << QDir::homePath()
        << QStringList{"a.txt", "b.txt", "c.txt"};
    // The typed names carry no folder, so they are found only if the dialog really started in the
    // test's folder.
    QTest::newRow("at the end of a list, from the last item's folder")
        << 2 << R"("a.txt" "d.txt")"
        << "%" << QStringList{"b.txt", "c.txt", "a.txt", "d.txt"};
    QTest::newRow("cancelled") << 2 << QString() << "%" << QStringList{"b.txt", "c.txt"};
}

void WindowListMenuTest::addFilesDialogAddsTheChosenFilesAsADrop() {
    QFETCH(int, count);
    QFETCH(QString, typed);
    QFETCH(QString, startsIn);
    QFETCH(QStringList, items);

    makeList(count, count);
    answerFileDialog(typed.replace("%", dir_->path()));
    QTest::keyClick(list(), Qt::Key_Insert);
    QCOMPARE(fileDialogs_, 1);
    // The home folder contains no placeholder in its row and is compared as it stands; the other
    // rows become the test folder's absolute path.
    QCOMPARE(dialogStartedIn_, startsIn.replace("%", QDir(dir_->path()).absolutePath()));
    QCOMPARE(w_->items(), paths(items));
    QVERIFY(w_->messages().shown().isEmpty());
    // Files added to an empty list select the first item. Otherwise the selection stays where
    // makeList() put it, on the last of the old items.
    QCOMPARE(w_->selectedPosition(), count == 0 ? 1 : count);
}

// The dialog lists only the names whose text gives their bytes back, so a
// U+FFFD that it gives is a real one, also beside a name whose stray byte
// would show the same.
void WindowListMenuTest::dialogNamesKeepTheirBytes_data() {
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArray>("item");

    // The bytes EF BF BD are the UTF-8 form of U+FFFD, so this name is valid text.
    QTest::newRow("a real U+FFFD")
        << QByteArrayList{"y\xef\xbf\xbd.txt"} << QByteArray("y\xef\xbf\xbd.txt");
    // The byte FF cannot occur in UTF-8 and would be shown as U+FFFD, which makes the two names
    // look alike although their bytes differ. The item added has to be the valid one.
    QTest::newRow("a real U+FFFD beside a stray byte")
        << QByteArrayList{"y\xef\xbf\xbd.txt", "y\xff.txt"} << QByteArray("y\xef\xbf\xbd.txt");
}

void WindowListMenuTest::dialogNamesKeepTheirBytes() {
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArray, item);

    const QByteArray folder = QFile::encodeName(path("odd"));
    QVERIFY(QDir().mkdir(path("odd")));
    for (const QByteArray &name : files) {
        // The files are made with creat because a stray byte has no exact QString form to give to
        // QFile. If creat fails it returns -1, close(-1) fails as well, and the one check covers
        // both calls.
        QVERIFY(::close(::creat((folder + '/' + name).constData(), 0600)) == 0);
    }
    // The dialog starts in the folder of the last item.
    QVERIFY(::close(::creat((folder + "/y.txt").constData(), 0600)) == 0);
    w_->dropFiles({path("odd/y.txt")});
    // The typed character is the one both names would show, so the choice between them lies in the
    // code under test.
    answerFileDialog(QStringLiteral("y\uFFFD.txt"));
    QTest::keyClick(list(), Qt::Key_Insert);
    QCOMPARE(fileDialogs_, 1);
    QVERIFY(w_->messages().shown().isEmpty());
    QCOMPARE(w_->items().size(), 2);
    // The added file follows y.txt. The whole path is compared in the codec's own decoded form, so
    // a name that had lost its bytes on the way would differ.
    QVERIFY(w_->controls().inputList->text(1) == PathCodec::decodeToUtf16(folder + '/' + item));
    for (const QByteArray &name : files) {
        // Unlinked by bytes for the same reason they were created so, before cleanup() removes the
        // folder.
        QCOMPARE(::unlink((folder + '/' + name).constData()), 0);
    }
    QCOMPARE(::unlink((folder + "/y.txt").constData()), 0);
}

// A merge holds its click's handler; meanwhile the menu does not open and
// no key of the list acts, whether the list or the shortcut gets it.
void WindowListMenuTest::everyWayInIsRefusedDuringAMerge() {
    makeList(3, 2);
    // The clipboard and the prepared dialog answer both offer d.txt, so a paste or a dialog that
    // got through would show as a fourth item.
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path("d.txt"))});
    QGuiApplication::clipboard()->setMimeData(data);
    answerFileDialog(path("d.txt"));
    const QStringList items = w_->items();
    engine_->holdCopies();

    QStringList itemsDuringMerge;
    bool menuOpened = false;
    // The click on CmdGo further down does not return until the merge ends, so the attempts are
    // made from a timer that fires while the merge is held. The locals captured by reference are
    // still alive then.
    QTimer::singleShot(50, [&] {
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Delete);
        QTest::keyClick(list(), Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(list(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(list(), Qt::Key_Insert);
        // The ways are tried in turn and the first menu that opens ends the trial; all three have
        // to give null for the flag to stay false.
        menuOpened = openMenu("Shift+F10") != nullptr || openMenu("Menu key") != nullptr ||
                     openMenu("right button") != nullptr;
        // Noted before the release, so that it shows the list during the merge and not after it.
        itemsDuringMerge = w_->items();
        // Lets the held merge go on; the click below is waiting for it.
        engine_->release();
    });
    QTest::mouseClick(w_->controls().CmdGo, Qt::LeftButton);

    // The engine's record shows that a merge really ran; without one the refusals would prove
    // nothing.
    QCOMPARE(engine_->calls().size(), 5);
    QCOMPARE(itemsDuringMerge, items);
    QVERIFY(!menuOpened);
    QCOMPARE(fileDialogs_, 0);
    // Checked again after the merge, in case a refused key had been put off until then instead of
    // dropped.
    QCOMPARE(w_->items(), items);
    QCOMPARE(w_->selectedPosition(), 2);
}

// Defines main() with a QApplication, as widgets need. The class has Q_OBJECT inside a .cpp file,
// so the moc output is included below it.
QTEST_MAIN(WindowListMenuTest)
#include "WindowListMenuTest.moc"
