// Undoing and redoing the changes of the input list: each kind of change,
// a run of them taken back and made again in order, the history's bound,
// a new change after an undo, and no undo while a merge runs.
#include "CommandStates.h"
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

using Change = std::function<void(FormMain &)>;

// The changes by name, for the tables.
const std::map<QString, Change> &changes() {
    static const std::map<QString, Change> named{
        {"remove", [](FormMain &f) { f.CmdDelete_Click(); }},
        {"clear", [](FormMain &f) { f.CmdReset_Click(); }},
        {"sort ascending", [](FormMain &f) { f.CmdSort_Click(0); }},
        {"sort descending", [](FormMain &f) { f.CmdSort_Click(1); }},
        // A sort by another key goes through the same step: here, the
        // texts' lengths, longest first.
        {"sort by an order",
         [](FormMain &f) {
             f.SortInputListBy([](const std::vector<std::u16string> &texts) {
                 ListOrder order(texts.size());
                 for (std::size_t i = 0; i < order.size(); ++i) {
                     order[i] = static_cast<std::uint16_t>(i);
                 }
                 std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) {
                     return texts[a].size() > texts[b].size();
                 });
                 return order;
             });
         }},
        {"move up", [](FormMain &f) { f.CmdUp_Click(); }},
        {"move down", [](FormMain &f) { f.CmdDown_Click(); }},
        {"move to top", [](FormMain &f) { f.MoveToTop_Click(); }},
        {"move to bottom", [](FormMain &f) { f.MoveToBottom_Click(); }},
        {"row drag down", [](FormMain &f) { f.PathInList_DragDrop(1, 3); }},
        {"row drag up", [](FormMain &f) { f.PathInList_DragDrop(4, 2); }},
        {"drop",
         [](FormMain &f) {
             f.PathInList_OLEDragDrop({u"/w/z", u"/w/dir", u"/w/0"});
         }},
    };
    return named;
}

} // namespace

class UndoLogicTest : public LogicTest {
    Q_OBJECT

    void prepare() override { w->platform.markDirectory(u"/w/dir"); }

    void setList(const QStringList &items, int selected, const QString &pathOut) {
        w->platform.setItems(toU16(items), static_cast<int16_t>(selected));
        w->form.UpdateCommandStates();
        w->platform.typeText(TextBox::PathOut, toU16(pathOut));
    }

    // Everything of the window that a change of the list may touch.
    QString state() const {
        const FakePlatform &p = w->platform;
        return toQt(p.items()).join(u' ') + QStringLiteral(" | selected %1 | PathOut %2 | %3")
                                                .arg(p.selection())
                                                .arg(toQt(p.text(TextBox::PathOut)))
                                                .arg(commandStates(p));
    }

    void change(const QString &name) { changes().at(name)(w->form); }

private slots:
    // Undo gives back the list, its order, its selection and PathOut as
    // they were before the change; redo gives what the change left.
    void undoAndRedo_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        const QStringList four{"/w/b", "/w/dd", "/w/a", "/w/ccc"};
        QTest::newRow("remove from the middle") << "remove" << four << 2;
        QTest::newRow("remove the last") << "remove" << four << 4;
        QTest::newRow("remove the only item") << "remove" << QStringList{"/w/a"} << 1;
        QTest::newRow("clear") << "clear" << four << 3;
        QTest::newRow("clear without a selection") << "clear" << four << 0;
        QTest::newRow("clear of the empty list, PathOut only") << "clear" << QStringList{} << 0;
        QTest::newRow("sort ascending") << "sort ascending" << four << 3;
        QTest::newRow("sort descending") << "sort descending" << four << 1;
        QTest::newRow("sort with equal texts")
            << "sort ascending" << QStringList{"/w/b", "/w/a", "/w/b", "/w/a"} << 2;
        QTest::newRow("sort by an order") << "sort by an order" << four << 4;
        QTest::newRow("move up") << "move up" << four << 3;
        QTest::newRow("move down") << "move down" << four << 1;
        QTest::newRow("move to top") << "move to top" << four << 3;
        QTest::newRow("move to bottom") << "move to bottom" << four << 2;
        QTest::newRow("row drag down") << "row drag down" << four << 2;
        QTest::newRow("row drag up, another row selected") << "row drag up" << four << 1;
        QTest::newRow("drop onto the list") << "drop" << four << 2;
        QTest::newRow("drop, no selection") << "drop" << four << 0;
        QTest::newRow("first drop, its sort and proposal") << "drop" << QStringList{} << 0;
    }
    void undoAndRedo() {
        QFETCH(QString, change);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        setList(items, selected, "/w/typed.mrg");
        const QString before = state();
        this->change(change);
        const QString after = state();
        QVERIFY(after != before);
        QVERIFY(w->form.canUndo());
        QVERIFY(!w->form.canRedo());

        w->form.UndoListChange();
        QCOMPARE(state(), before);
        QVERIFY(!w->form.canUndo());
        QVERIFY(w->form.canRedo());

        w->form.RedoListChange();
        QCOMPARE(state(), after);
        QVERIFY(w->form.canUndo());
        QVERIFY(!w->form.canRedo());
    }

    // A run of changes is taken back one at a time in the reverse order,
    // each undo landing on the state before its change, and made again.
    void aRunOfChanges() {
        w->platform.typeText(TextBox::PathOut, u"typed");
        std::vector<QString> states{state()};
        auto act = [&](const std::function<void()> &action) {
            action();
            states.push_back(state());
        };
        act([&] { w->form.PathInList_OLEDragDrop({u"/w/c", u"/w/a", u"/w/d"}); });
        act([&] { w->form.PathInList_OLEDragDrop({u"/w/b", u"/w/e"}); });
        act([&] { w->form.CmdSort_Click(1); });
        act([&] { w->platform.clickItem(3); });
        act([&] { w->form.CmdDelete_Click(); });
        act([&] { w->form.MoveToBottom_Click(); });
        act([&] { w->form.PathInList_DragDrop(4, 1); });
        act([&] { w->form.CmdReset_Click(); });
        act([&] { w->form.PathInList_OLEDragDrop({u"/x/q.txt"}); });
        // The click is no change of the list: the removal after it gives
        // back the selection it found.
        for (const std::size_t index : {8, 7, 6, 5, 4, 2, 1, 0}) {
            w->form.UndoListChange();
            QCOMPARE(state(), states[index]);
        }
        QVERIFY(!w->form.canUndo());
        for (const std::size_t index : {1, 2, 3, 5, 6, 7, 8, 9}) {
            w->form.RedoListChange();
            QCOMPARE(state(), states[index]);
        }
        QVERIFY(!w->form.canRedo());
    }

    // The history keeps the latest 100 changes: the 101st drops the oldest.
    void theHistorysBound() {
        setList({"/w/start"}, 1, "");
        for (int i = 0; i < 101; ++i) {
            w->form.PathInList_OLEDragDrop({u"/w/" + toU16(QString::number(i))});
        }
        int undone = 0;
        while (w->form.canUndo()) {
            w->form.UndoListChange();
            ++undone;
        }
        QCOMPARE(undone, 100);
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/w/start", "/w/0"}));
        w->form.UndoListChange();
        QCOMPARE(w->platform.items().size(), std::size_t{2});
    }

    // A change made after an undo ends what could be redone.
    void aNewChangeDropsTheRedo() {
        setList({"/w/a", "/w/b", "/w/c"}, 1, "");
        w->form.CmdDown_Click();
        w->form.CmdDown_Click();
        w->form.UndoListChange();
        QVERIFY(w->form.canRedo());
        w->form.CmdSort_Click(1);
        QVERIFY(!w->form.canRedo());
        const QString sorted = state();
        w->form.RedoListChange();
        QCOMPARE(state(), sorted);
        w->form.UndoListChange();
        w->form.UndoListChange();
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/w/a", "/w/b", "/w/c"}));
        QVERIFY(!w->form.canUndo());
    }

    // What changes nothing is no step to undo.
    void noChangeNoStep_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("selected");
        QTest::newRow("up on the first") << "move up" << 1;
        QTest::newRow("down on the last") << "move down" << 3;
        QTest::newRow("top on the first") << "move to top" << 1;
        QTest::newRow("bottom on the last") << "move to bottom" << 3;
        QTest::newRow("remove without a selection") << "remove" << 0;
        QTest::newRow("a drop of a folder") << "folder drop" << 1;
        QTest::newRow("a drag to where it began") << "drag in place" << 1;
    }
    void noChangeNoStep() {
        QFETCH(QString, change);
        QFETCH(int, selected);
        setList({"/w/a", "/w/b", "/w/c"}, selected, "");
        if (change == "folder drop") {
            w->form.PathInList_OLEDragDrop({u"/w/dir"});
        } else if (change == "drag in place") {
            w->form.PathInList_DragDrop(2, 2);
        } else {
            this->change(change);
        }
        QVERIFY(!w->form.canUndo());
    }

    // The order of a sort of 32767 items fits its 16 bits both ways.
    void sortAtTheLimit() {
        std::vector<std::u16string> items;
        for (int i = FormMain::kMaxItems; i >= 1; --i) {
            items.push_back(u"/w/" + toU16(QString::number(i).rightJustified(5, u'0')));
        }
        w->platform.setItems(items, 7);
        w->form.CmdSort_Click(0);
        const std::vector<std::u16string> sorted(items.rbegin(), items.rend());
        QVERIFY(w->platform.items() == sorted);
        w->form.UndoListChange();
        QVERIFY(w->platform.items() == items);
        QCOMPARE(w->platform.selection(), int16_t{7});
        w->form.RedoListChange();
        QVERIFY(w->platform.items() == sorted);
    }

    // While the engine works, undo and redo do nothing and are not
    // offered; the merge leaves the history as it was.
    void refusedDuringAMerge_data() {
        QTest::addColumn<bool>("undo");
        QTest::newRow("undo") << true;
        QTest::newRow("redo") << false;
    }
    void refusedDuringAMerge() {
        QFETCH(bool, undo);
        setList({"/w/c", "/w/a", "/w/b"}, 1, "/w/out");
        w->form.CmdSort_Click(0);
        w->form.CmdDown_Click();
        w->form.UndoListChange();
        const QString before = state();
        bool offered = true;
        w->engine.setOnClose([&] {
            offered = w->form.canUndo() || w->form.canRedo();
            if (undo) {
                w->form.UndoListChange();
            } else {
                w->form.RedoListChange();
            }
        });
        w->form.CmdGo_Click();
        QVERIFY(!offered);
        QCOMPARE(toQt(w->engine.copiedPaths()), (QStringList{"/w/a", "/w/b", "/w/c"}));
        QCOMPARE(state(), before);

        w->engine.setOnClose({});
        QVERIFY(w->form.canUndo());
        QVERIFY(w->form.canRedo());
        w->form.RedoListChange();
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/w/b", "/w/a", "/w/c"}));
        w->form.UndoListChange();
        w->form.UndoListChange();
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/w/c", "/w/a", "/w/b"}));
    }
};

QTEST_APPLESS_MAIN(UndoLogicTest)
#include "UndoLogicTest.moc"
