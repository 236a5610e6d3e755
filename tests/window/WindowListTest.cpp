// The input list of the real window: drops delivered as the desktop shell
// delivers them, and the list commands through clicks on their buttons.
#include "WindowTest.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QUrl>

// Drops files, text, web addresses and folders on the window's list and clicks its command
// buttons, then checks items, selection, output path, button states and messages. fillFolder()
// supplies the files the tests name, and prepare() waits for the active window that the focus
// checks need. What a drop does depends on whether the list is empty: the first one sorts and sets
// the output path, a later one appends and leaves the path alone. Tests that need an unsorted list
// therefore fill it in two drops.
class WindowListTest : public WindowTest {
    Q_OBJECT

private slots:
    void firstDropSortsAndProposesTheOutput();
    void laterDropAppendsUnsorted();
    void dropWithoutFileNamesIsRefused_data();
    void dropWithoutFileNamesIsRefused();
    void foldersAreRefusedOneByOne_data();
    void foldersAreRefusedOneByOne();
    void commandsRebuildTheList_data();
    void commandsRebuildTheList();
    void removingDownToEmptyDisablesTheCommands();
    void dropHandledJustAfterTheDropEvent();

private:
    void fillFolder() override;
    void prepare() override { QVERIFY(QTest::qWaitForWindowActive(&w_->window())); }
    QStringList paths(const QStringList &names) const;
    // Takes the number of items the list should hold and checks the seven command buttons and the
    // exit button against it.
    void expectCommandStates(int items);
};

// The files are empty, since the tests look at names alone. "gone.txt" must not be added here: a
// row below needs it to be missing.
void WindowListTest::fillFolder() {
    for (const char *name : {"a.txt", "b.txt", "c.txt", "a0.txt"}) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir_->path()).mkdir("folder"));
    QVERIFY(QDir(dir_->path()).mkdir("other folder"));
}

QStringList WindowListTest::paths(const QStringList &names) const {
    QStringList full;
    for (const QString &name : names) {
        full.append(path(name));
    }
    return full;
}

// Enabled by the item count alone; the exit button always.
void WindowListTest::expectCommandStates(int items) {
    const WindowControls &c = w_->controls();
    // Clearing, removing and merging need one item, while moving and sorting need two. With one
    // item, CmdGo is enabled and CmdUp is not.
    for (QToolButton *button : {c.CmdReset, c.CmdDelete, c.CmdGo}) {
        QCOMPARE(button->isEnabled(), items >= 1);
    }
    for (QToolButton *button : {c.CmdUp, c.CmdDown, c.CmdSort0, c.CmdSort1}) {
        QCOMPARE(button->isEnabled(), items >= 2);
    }
    QVERIFY(c.CmdExit->isEnabled());
}

void WindowListTest::firstDropSortsAndProposesTheOutput() {
    // The outcome reports the enter, move and drop events separately; a drag refused at enter or
    // move would never get as far as a drop on a real desktop.
    const FileDrop::Outcome outcome = w_->dropFiles(paths({"b.txt", "a.txt"}));
    QVERIFY(outcome.enterAccepted);
    QVERIFY(outcome.moveAccepted);
    QVERIFY(outcome.dropAccepted);
    QCOMPARE(w_->items(), paths({"a.txt", "b.txt"}));
    QCOMPARE(w_->selectedPosition(), 1);
    // The proposal takes its name from the first item after sorting: b.txt was dropped first, but
    // a.txt leads the list and gives a.mrg.
    QCOMPARE(w_->controls().PathOut->text(), path("a.mrg"));
    expectCommandStates(2);
    QVERIFY(w_->messages().shown().isEmpty());
}

void WindowListTest::laterDropAppendsUnsorted() {
    w_->dropFiles(paths({"b.txt", "a.txt"}));
    w_->clickItem(2);
    // A typed path stands in the field so that a later drop replacing it would be noticed; a first
    // drop would have written a.mrg there.
    w_->controls().PathOut->setText("/typed/by/the/user");

    // These names are out of order and a.txt is in the list already. The duplicate is kept, and
    // the new items follow in the order dropped, with the selection still on item 2.
    w_->dropFiles(paths({"c.txt", "a0.txt", "a.txt"}));
    QCOMPARE(w_->items(), paths({"a.txt", "b.txt", "c.txt", "a0.txt", "a.txt"}));
    QCOMPARE(w_->selectedPosition(), 2);
    QCOMPARE(w_->controls().PathOut->text(), QStringLiteral("/typed/by/the/user"));
    QVERIFY(w_->messages().shown().isEmpty());
}

void WindowListTest::dropWithoutFileNamesIsRefused_data() {
    QTest::addColumn<bool>("listHoldsItems");
    QTest::addColumn<bool>("onlyWebAddresses");

    QTest::newRow("text, empty list") << false << false;
    QTest::newRow("text, list with items") << true << false;
    QTest::newRow("web address, empty list") << false << true;
}

void WindowListTest::dropWithoutFileNamesIsRefused() {
    QFETCH(bool, listHoldsItems);
    QFETCH(bool, onlyWebAddresses);

    if (listHoldsItems) {
        w_->dropFiles({path("a.txt")});
    }
    // Noted before the drop, since a refused drop has to leave both the list and the output path
    // as they were.
    const QStringList items = w_->items();
    const QString output = w_->controls().PathOut->text();

    QMimeData data;
    if (onlyWebAddresses) {
        data.setUrls({QUrl("https://example.org/a.txt")});
    } else {
        // The text is the path of a file that exists, and still it does not count as a dropped
        // file.
        data.setText(path("b.txt"));
    }
    // The drag is taken, so that the drop can be answered.
    const FileDrop::Outcome outcome = w_->drop(data);
    QVERIFY(outcome.enterAccepted);
    QVERIFY(outcome.moveAccepted);

    // One message answers the whole drop.
    QCOMPARE(w_->messages().texts(), QStringList{"Illegal Dropped Files"});
    QCOMPARE(w_->messages().shown().first().title, QStringLiteral("Ravelox"));
    QCOMPARE(w_->items(), items);
    QCOMPARE(w_->controls().PathOut->text(), output);
    expectCommandStates(static_cast<int>(items.size()));
}

// The `refused` column is a flat list of pairs, a name and then the end of its message, so its
// length is even.
void WindowListTest::foldersAreRefusedOneByOne_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("items");
    // Each refused name, and what its message says after the path.
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("a folder between two files")
        << QStringList{"b.txt", "folder", "a.txt"} << QStringList{"a.txt", "b.txt"}
        << QStringList{"folder", " is folder, ignored."};
    QTest::newRow("folders only") << QStringList{"folder", "other folder"} << QStringList{}
                                  << QStringList{"folder", " is folder, ignored.", "other folder",
                                                 " is folder, ignored."};
    // a.txt is a file, so nothing can exist below it, and a.txt/x is reported as missing rather
    // than as a folder.
    QTest::newRow("gone, and a file taken for a folder")
        << QStringList{"gone.txt", "b.txt", "a.txt/x", "a.txt"} << QStringList{"a.txt", "b.txt"}
        << QStringList{"gone.txt", " does not exist, ignored.", "a.txt/x",
                       " does not exist, ignored."};
}

void WindowListTest::foldersAreRefusedOneByOne() {
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, items);
    QFETCH(QStringList, refused);

    // A marker that shows whether a drop replaced the output path.
    w_->controls().PathOut->setText("/kept");
    w_->dropFiles(paths(dropped));
    QStringList messages;
    // Steps through the pairs in the order dropped, which is also the order the messages have to
    // come in. For "folder" the message is its full path followed by " is folder, ignored.".
    for (qsizetype i = 0; i + 1 < refused.size(); i += 2) {
        messages.append(path(refused[i]) + refused[i + 1]);
    }
    QCOMPARE(w_->messages().texts(), messages);
    QCOMPARE(w_->items(), paths(items));
    expectCommandStates(static_cast<int>(items.size()));

    if (items.isEmpty()) {
        // Nothing was added, so the next drop is still a first one.
        QCOMPARE(w_->controls().PathOut->text(), QStringLiteral("/kept"));
        // After a drop of folders alone, c.txt is selected and gives c.mrg in place of "/kept", as
        // a first drop does.
        w_->dropFiles({path("c.txt")});
        QCOMPARE(w_->selectedPosition(), 1);
        QCOMPARE(w_->controls().PathOut->text(), path("c.mrg"));
    } else {
        QCOMPARE(w_->controls().PathOut->text(), path("a.mrg"));
    }
}

// `listTakesFocus` tells where the focus ends: move and delete buttons hand it to the list, while
// sort and reset leave it in the output field.
void WindowListTest::commandsRebuildTheList_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<bool>("listTakesFocus");

    // The list starts as b, c, a.
    QTest::newRow("sort ascending") << 2 << "CmdSort0" << QStringList{"a", "b", "c"} << 1 << false;
    QTest::newRow("sort descending") << 2 << "CmdSort1" << QStringList{"c", "b", "a"} << 1 << false;
    QTest::newRow("up from 2") << 2 << "CmdUp" << QStringList{"c", "b", "a"} << 1 << true;
    QTest::newRow("up from 1") << 1 << "CmdUp" << QStringList{"b", "c", "a"} << 1 << true;
    QTest::newRow("down from 1") << 1 << "CmdDown" << QStringList{"c", "b", "a"} << 2 << true;
    // The last item cannot go lower, so the order stays, yet the list still takes the focus.
    QTest::newRow("down from the last")
        << 3 << "CmdDown" << QStringList{"b", "c", "a"} << 3 << true;
    QTest::newRow("delete from the middle")
        << 2 << "CmdDelete" << QStringList{"b", "a"} << 2 << true;
    QTest::newRow("delete the first") << 1 << "CmdDelete" << QStringList{"c", "a"} << 1 << true;
    // The selection falls back to the new last item, 2 of 2.
    QTest::newRow("delete the last") << 3 << "CmdDelete" << QStringList{"b", "c"} << 2 << true;
    QTest::newRow("reset") << 2 << "CmdReset" << QStringList{} << 0 << false;
}

void WindowListTest::commandsRebuildTheList() {
    QFETCH(int, selected);
    QFETCH(QString, button);
    QFETCH(QStringList, items);
    QFETCH(int, selectedAfter);
    QFETCH(bool, listTakesFocus);

    // Dropped together these three would be sorted to a, b, c, and the ascending sort would have
    // nothing to change.
    w_->dropFiles({path("b.txt")});
    w_->dropFiles(paths({"c.txt", "a.txt"}));
    QCOMPARE(w_->items(), paths({"b.txt", "c.txt", "a.txt"}));
    w_->clickItem(selected);
    QCOMPARE(w_->selectedPosition(), selected);
    QLineEdit *pathOut = w_->controls().PathOut;
    // The focus starts outside the list, so that a command that moves it can be told from one that
    // does not.
    pathOut->setFocus();
    QCOMPARE(QApplication::focusWidget(), pathOut);

    QTest::mouseClick(qobject_cast<QToolButton *>(w_->control(button)), Qt::LeftButton);
    QStringList expected;
    for (const QString &name : items) {
        expected.append(path(name + ".txt"));
    }
    QCOMPARE(w_->items(), expected);
    QCOMPARE(w_->selectedPosition(), selectedAfter);
    // A rebuild that kept the old selection beside the new one would leave two rows selected.
    QVERIFY(w_->controls().PathInList->selectionModel()->selectedRows().size() <= 1);
    QCOMPARE(QApplication::focusWidget(),
             listTakesFocus ? static_cast<QWidget *>(w_->controls().PathInList) : pathOut);
    expectCommandStates(static_cast<int>(items.size()));
    // The path from the first drop stays b.mrg even when b is deleted or moved; reset is the
    // command that clears it.
    QCOMPARE(pathOut->text(), items.isEmpty() ? QString() : path("b.mrg"));
    // Rebuilding the rows leaves the column as start-up made it.
    QCOMPARE(w_->controls().PathInList->header()->sectionSize(0), 594);
    QVERIFY(w_->messages().shown().isEmpty());
}

void WindowListTest::removingDownToEmptyDisablesTheCommands() {
    w_->dropFiles(paths({"b.txt", "a.txt"}));
    QToolButton *remove = w_->controls().CmdDelete;

    // The first drop selected item 1, so this click removes a.txt, and the selection passes to
    // b.txt, now at 1.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(w_->items(), paths({"b.txt"}));
    QCOMPARE(w_->selectedPosition(), 1);
    expectCommandStates(1);

    QTest::mouseClick(remove, Qt::LeftButton);
    QVERIFY(w_->items().isEmpty());
    expectCommandStates(0);
    // The delete button is disabled by its own last click, and the focus has gone to the list
    // although that is now empty.
    QCOMPARE(QApplication::focusWidget(), w_->controls().PathInList);
    // The output path stays until the next drop into the empty list replaces it.
    QCOMPARE(w_->controls().PathOut->text(), path("a.mrg"));
    w_->dropFiles({path("c.txt")});
    QCOMPARE(w_->controls().PathOut->text(), path("c.mrg"));
    QCOMPARE(w_->selectedPosition(), 1);
    expectCommandStates(1);
}

// The drag source hears that the drop is over when the drop event returns:
// the handler, and its boxes, come just after it.
void WindowListTest::dropHandledJustAfterTheDropEvent() {
    QWidget *rows = w_->controls().PathInList->viewport();
    // The events carry a bare pointer to this data, so it has to live until the drop has been
    // delivered.
    const auto data = FileDrop::localFiles({path("folder"), path("a.txt")});
    const QPoint at = rows->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows, &move);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that the accepted state checked below can come only from the list's
    // handling of the event.
    drop.ignore();
    QCoreApplication::sendEvent(rows, &drop);
    QVERIFY(drop.isAccepted());
    // sendEvent has returned and no event loop has run since, so neither the folder's message nor
    // the new item may be there yet.
    QVERIFY(w_->messages().shown().isEmpty());
    QVERIFY(w_->items().isEmpty());
    // Runs the event loop until the item appears or the wait times out; by then the message about
    // the folder has been shown too.
    QTRY_COMPARE(w_->items(), QStringList{path("a.txt")});
    QCOMPARE(w_->messages().texts(), QStringList{path("folder") + " is folder, ignored."});
}

QTEST_MAIN(WindowListTest)
#include "WindowListTest.moc"
