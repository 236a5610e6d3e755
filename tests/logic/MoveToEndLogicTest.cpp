// Move to Top and Move to Bottom: the selected item moved to an end of the
// list in one step, as the moves up and down move it one place.
#include "LogicTest.h"
#include "QtText.h"

#include <QTest>

class MoveToEndLogicTest : public LogicTest {
    Q_OBJECT

private slots:
    // The moved item stays selected in its new place and the others close
    // up; at its end already, or without a selection, nothing changes. The
    // list gets the focus in every case; the button states stay.
    void moveToEnd_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("top");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("selectedAfter");
        const QStringList abcd{"/a", "/b", "/c", "/d"};
        QTest::newRow("top from the middle")
            << 3 << true << QStringList{"/c", "/a", "/b", "/d"} << 1;
        QTest::newRow("bottom from the middle")
            << 2 << false << QStringList{"/a", "/c", "/d", "/b"} << 4;
        QTest::newRow("top from the last") << 4 << true << QStringList{"/d", "/a", "/b", "/c"} << 1;
        QTest::newRow("bottom from the first")
            << 1 << false << QStringList{"/b", "/c", "/d", "/a"} << 4;
        QTest::newRow("top on the first") << 1 << true << abcd << 1;
        QTest::newRow("bottom on the last") << 4 << false << abcd << 4;
        QTest::newRow("top without a selection") << 0 << true << abcd << 0;
        QTest::newRow("bottom without a selection") << 0 << false << abcd << 0;
    }
    void moveToEnd() {
        QFETCH(int, selected);
        QFETCH(bool, top);
        QFETCH(QStringList, after);
        QFETCH(int, selectedAfter);
        w->platform.setItems(toU16(QStringList{"/a", "/b", "/c", "/d"}),
                             static_cast<int16_t>(selected));
        w->form.UpdateCommandStates();
        const int focuses = w->platform.focusListCalls();
        const int buttonSets = w->platform.setButtonCalls();
        if (top) {
            w->form.MoveToTop_Click();
        } else {
            w->form.MoveToBottom_Click();
        }
        QCOMPARE(toQt(w->platform.items()), after);
        QCOMPARE(w->platform.selection(), selectedAfter);
        QCOMPARE(w->platform.focusListCalls(), focuses + 1);
        QCOMPARE(w->platform.setButtonCalls(), buttonSets);
    }

    // One item in the list is at both ends; 32767 items reach the bottom
    // without a position wrapping.
    void moveToEndAtTheLimits() {
        w->platform.setItems({u"/a"}, 1);
        w->form.MoveToBottom_Click();
        w->form.MoveToTop_Click();
        QCOMPARE(toQt(w->platform.items()), QStringList{"/a"});
        QCOMPARE(w->platform.selection(), int16_t{1});

        std::vector<std::u16string> items;
        for (int i = 1; i <= FormMain::kMaxItems; ++i) {
            items.push_back(u"/w/" + toU16(QString::number(i)));
        }
        w->platform.setItems(items, 1);
        w->form.MoveToBottom_Click();
        std::rotate(items.begin(), items.begin() + 1, items.end());
        QVERIFY(w->platform.items() == items);
        QCOMPARE(w->platform.selection(), FormMain::kMaxItems);
        w->form.MoveToTop_Click();
        std::rotate(items.rbegin(), items.rbegin() + 1, items.rend());
        QVERIFY(w->platform.items() == items);
        QCOMPARE(w->platform.selection(), int16_t{1});
    }

    // While the engine works, the moves do nothing.
    void refusedDuringAMerge_data() {
        QTest::addColumn<bool>("top");
        QTest::newRow("top") << true;
        QTest::newRow("bottom") << false;
    }
    void refusedDuringAMerge() {
        QFETCH(bool, top);
        w->platform.setItems(toU16(QStringList{"/a", "/b", "/c"}), 2);
        w->form.UpdateCommandStates();
        w->platform.typeText(TextBox::PathOut, u"/out");
        w->engine.setOnClose([&] {
            if (top) {
                w->form.MoveToTop_Click();
            } else {
                w->form.MoveToBottom_Click();
            }
        });
        w->form.CmdGo_Click();
        QCOMPARE(toQt(w->platform.items()), (QStringList{"/a", "/b", "/c"}));
        QCOMPARE(w->platform.selection(), int16_t{2});
        QVERIFY(!w->form.canUndo());
    }
};

QTEST_APPLESS_MAIN(MoveToEndLogicTest)
#include "MoveToEndLogicTest.moc"
