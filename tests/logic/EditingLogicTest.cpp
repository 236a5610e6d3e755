// Removing, moving and resetting the items of the input list.
#include "CommandStates.h"
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

#include <memory>

// Every test sets up the list and the controls on the fake window, calls one of the form's
// handlers as a click or drop would, then reads the window back. Most functions come in pairs: the
// one ending in _data fills a table, and its partner runs once for each row on a new form, so
// nothing carries over between rows.
class EditingLogicTest : public LogicTest {
    Q_OBJECT

    void setList(const QStringList &items, int selected) {
        // Selections count from 1, and 0 means that nothing is selected; the window takes them as
        // 16-bit numbers, hence the cast.
        w->platform.setItems(toU16(items), static_cast<int16_t>(selected));
        // The items went straight into the window, past the form, so the form has to bring the
        // buttons in line with the new count before a handler runs.
        w->form.UpdateCommandStates();
    }

    // A path stands in PathOut from the start, so that remove can show that it is kept and reset
    // that it is cleared.
    void prepare() override { w->platform.typeText(TextBox::PathOut, u"/w/a.mrg"); }

private slots:
    // The item that takes the removed one's place is selected, or the new
    // last item; the list gets the focus and the states follow the count.
    void remove_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("the only item") << QStringList{"/a"} << 1 << QStringList{} << 0;
        // The selected number stays unless it would pass the new end: with 1 of 2 removed it stays
        // 1, which is now "/b"; in the next row 2 exceeds the one item left and becomes 1.
        QTest::newRow("first of two") << QStringList{"/a", "/b"} << 1 << QStringList{"/b"} << 1;
        QTest::newRow("last of two") << QStringList{"/a", "/b"} << 2 << QStringList{"/a"} << 1;
        QTest::newRow("from the middle")
            << QStringList{"/a", "/b", "/c", "/d"} << 2 << QStringList{"/a", "/c", "/d"} << 2;
        QTest::newRow("the last") << QStringList{"/a", "/b", "/c"} << 3 << QStringList{"/a", "/b"}
                                  << 2;
        // Removing either "/a" leaves the same list, so the texts cannot tell which one went. The
        // selection can: position 2 stays selected and now holds "/b". Removing by text, with both
        // copies gone, would fail on the list.
        QTest::newRow("one of two equal texts")
            << QStringList{"/a", "/a", "/b"} << 2 << QStringList{"/a", "/b"} << 2;
        QTest::newRow("no selection removes nothing")
            << QStringList{"/a", "/b"} << 0 << QStringList{"/a", "/b"} << 0;
    }
    void remove() {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(QStringList, after);
        QFETCH(int, selectedAfter);
        setList(items, selected);
        // Loading may already have moved the focus, so only the difference from this count is
        // compared.
        const int focuses = w->platform.focusListCalls();
        w->form.CmdDelete_Click();
        QCOMPARE(toQt(w->platform.items()), after);
        QCOMPARE(w->platform.selection(), selectedAfter);
        // This holds for the row without a selection too: the focus goes to the list even when
        // nothing was removed.
        QCOMPARE(w->platform.focusListCalls(), focuses + 1);
        // The expected states come from the number of items left alone, not from the selection.
        QCOMPARE(commandStates(w->platform), commandStatesFor(static_cast<int>(after.size())));
        QCOMPARE(w->platform.text(TextBox::PathOut), u"/w/a.mrg");
    }

    // A move exchanges neighbours by position and the moved item stays
    // selected; a move past either end, or without a selection, changes
    // nothing. The list gets the focus in every case; the states stay.
    void move_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selectedAfter");
        const QStringList abc{"/a", "/b", "/c"};
        QTest::newRow("up on the first") << abc << 1 << true << abc << 1;
        QTest::newRow("down on the last") << abc << 3 << false << abc << 3;
        QTest::newRow("up on item 2 of 3")
            << abc << 2 << true << QStringList{"/b", "/a", "/c"} << 1;
        QTest::newRow("down on item 2 of 3")
            << abc << 2 << false << QStringList{"/a", "/c", "/b"} << 3;
        // The list looks the same before and after this exchange, so the selection going from 1 to
        // 2 is the only sign that the move took place.
        QTest::newRow("next to an equal text")
            << QStringList{"/a", "/a", "/b"} << 1 << false << QStringList{"/a", "/a", "/b"} << 2;
        QTest::newRow("up without a selection") << abc << 0 << true << abc << 0;
        QTest::newRow("down without a selection") << abc << 0 << false << abc << 0;
    }
    void move() {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(QStringList, after);
        QFETCH(int, selectedAfter);
        setList(items, selected);
        const int focuses = w->platform.focusListCalls();
        // Taken after setList, which updates the button states itself; taken earlier, it would
        // count that update as the move's.
        const int buttonSets = w->platform.setButtonCalls();
        if (up) {
            w->form.CmdUp_Click();
        } else {
            w->form.CmdDown_Click();
        }
        QCOMPARE(toQt(w->platform.items()), after);
        QCOMPARE(w->platform.selection(), selectedAfter);
        QCOMPARE(w->platform.focusListCalls(), focuses + 1);
        // Counting the calls is stricter than comparing the states: a move leaves the number of
        // items alone, so it must not set the buttons again, not even to the values they have.
        QCOMPARE(w->platform.setButtonCalls(), buttonSets);
    }

    // A row dragged within the list takes the position that it is dropped
    // on, the others close up, and it is selected; a drop where it began, or
    // with a position outside the list, changes nothing.
    void dragDrop_data() {
        // Both positions count from 1 in a list of four; the last column says whether the list is
        // cleared and filled again.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<bool>("rebuilt");
        // "/a" leaves position 1, the other three move up by one, and "/a" lands on 4. The
        // position given is the one that the row has afterwards, not a gap in front of a row.
        QTest::newRow("first to last")
            << 1 << 4 << QStringList{"/b", "/c", "/d", "/a"} << 4 << true;
        QTest::newRow("last to first")
            << 4 << 1 << QStringList{"/d", "/a", "/b", "/c"} << 1 << true;
        QTest::newRow("one down") << 2 << 3 << QStringList{"/a", "/c", "/b", "/d"} << 3 << true;
        QTest::newRow("one up") << 3 << 2 << QStringList{"/a", "/c", "/b", "/d"} << 2 << true;
        QTest::newRow("where it began")
            << 2 << 2 << QStringList{"/a", "/b", "/c", "/d"} << 2 << false;
        // The list has four rows, so 5 names none; likewise 0 in the row below. In both the
        // selection stays on 2, where the test put it.
        QTest::newRow("past the end")
            << 2 << 5 << QStringList{"/a", "/b", "/c", "/d"} << 2 << false;
        QTest::newRow("from nowhere")
            << 0 << 1 << QStringList{"/a", "/b", "/c", "/d"} << 2 << false;
    }
    void dragDrop() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, after);
        QFETCH(int, selectedAfter);
        QFETCH(bool, rebuilt);
        // Row 2 is selected in every case, while several rows drag 1, 3 or 4. This shows that the
        // dragged row is moved, not the selected one.
        setList({"/a", "/b", "/c", "/d"}, 2);
        const int clears = w->platform.clearListCalls();
        const int buttonSets = w->platform.setButtonCalls();
        w->form.PathInList_DragDrop(static_cast<int16_t>(from), static_cast<int16_t>(to));
        QCOMPARE(toQt(w->platform.items()), after);
        QCOMPARE(w->platform.selection(), selectedAfter);
        // A needless clear and refill would leave the same texts, so only the count of clears
        // shows that a drop without effect left the list alone.
        QCOMPARE(w->platform.clearListCalls(), clears + (rebuilt ? 1 : 0));
        QCOMPARE(w->platform.setButtonCalls(), buttonSets);
    }

    // Positions next to 32767 must not wrap.
    void editAtTheLimit() {
        std::vector<std::u16string> items;
        // The counter is an int because it has to pass kMaxItems to end the loop; a 16-bit counter
        // could not hold 32768.
        for (int i = 1; i <= FormMain::kMaxItems; ++i) {
            items.push_back(u"/w/" + toU16(QString::number(i)));
        }
        w->platform.setItems(items, FormMain::kMaxItems);
        // The last item is selected, so its lower neighbour would be 32768, which does not fit
        // into int16_t. Computed in 16 bits it would turn negative and could pass a check against
        // the end.
        w->form.CmdDown_Click();
        QVERIFY(w->platform.items() == items);
        QCOMPARE(w->platform.selection(), FormMain::kMaxItems);

        w->form.CmdUp_Click();
        // The vector counts from 0 and the list from 1, so positions 32766 and 32767 are the
        // indexes 32765 and 32766.
        std::swap(items[32765], items[32766]);
        QVERIFY(w->platform.items() == items);
        QCOMPARE(w->platform.selection(), 32766);

        // The move up left 32766 selected, so the last position has to be picked again before the
        // removal.
        w->platform.clickItem(FormMain::kMaxItems);
        w->form.CmdDelete_Click();
        // The last item is now "/w/32766", put there by the exchange. With it gone 32766 items
        // remain, and the selection steps back to the new last one.
        items.pop_back();
        QVERIFY(w->platform.items() == items);
        QCOMPARE(w->platform.selection(), 32766);
    }

    // The reset empties the list and PathOut and keeps the user's choices.
    void reset() {
        // The values set here differ from what a loaded form shows, so a reset that put the
        // defaults back would be noticed.
        setList({"/a", "/b"}, 2);
        w->platform.typeText(TextBox::ExtDefault, u"txt");
        w->platform.pickSepaMode(2);
        w->platform.setOverWriteTicked(true);
        const int focuses = w->platform.focusListCalls();
        w->form.CmdReset_Click();
        QVERIFY(w->platform.items().empty());
        QCOMPARE(w->platform.text(TextBox::PathOut), u"");
        QCOMPARE(commandStates(w->platform), commandStatesFor(0));
        QCOMPARE(w->platform.text(TextBox::ExtDefault), u"txt");
        QCOMPARE(w->platform.sepaModePosition(), 2);
        QCOMPARE(w->platform.overWriteValue(), 1);
        // Unlike removing and moving, the reset does not send the focus to the list.
        QCOMPARE(w->platform.focusListCalls(), focuses);
    }
};

// No application object is created; the tests need none, since the window is a fake. The moc file
// is included below because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(EditingLogicTest)
#include "EditingLogicTest.moc"
