// Start-up, layout on resize, command states and exit of the main window.
#include "CommandStates.h"
#include "LogicTest.h"
#include "QtText.h"

#include <QSizeF>
#include <QTest>

#include <memory>

namespace {

// Turns the fake's size into a Qt type that QCOMPARE can compare and also print when a row fails.
QSizeF toQt(FakePlatform::Size size) {
    return {size.width, size.height};
}
FakePlatform::Size toFake(QSizeF size) {
    return {size.width(), size.height()};
}

} // namespace

// Most slots here drive the form through the fake platform and then read back what the form did to
// it: sizes, widths, button states and call counts. The two size tests build their own FormOnFake,
// because they must act before load or choose how the fake raises Resize. The layout they expect
// is the remembered list size plus the window's growth over its remembered size, and a window
// dragged below that size is put back to it.
class WindowLogicTest : public LogicTest {
    Q_OBJECT

private slots:
    void startUp() {
        const FakePlatform &p = w->platform;
        QCOMPARE(p.title(), u" == Ravelox ==  ver.1.03 [2002.6.15]");
        QCOMPARE(p.sepaModePosition(), 0);
        QCOMPARE(p.text(TextBox::ExtDefault), u"mrg");
        QCOMPARE(p.text(TextBox::PathOut), u"");
        QCOMPARE(p.overWriteValue(), 0);
        QCOMPARE(p.columns().size(), 1u);
        QCOMPARE(p.columns()[0].header, u"Input Files");
        QCOMPARE(p.columns()[0].width, 2 * FakePlatform::kStartListSize.width);
        QCOMPARE(p.clearListCalls(), 1);
        QVERIFY(p.listSortingSwitchedOff());
        QVERIFY(p.items().empty());
        // The leading colons are needed: inside this class the plain name would find the test slot
        // commandStates instead of the helper function.
        QCOMPARE(::commandStates(p), commandStatesFor(0));
        // At the start the sizes equal the remembered ones: nothing moves.
        QCOMPARE(p.windowSizeSets(), 0);
        QVERIFY(p.windowSize() == FakePlatform::kStartWindowSize);
        QVERIFY(p.listSize() == FakePlatform::kStartListSize);
        QCOMPARE(p.textBoxWidth(TextBox::PathOut), FakePlatform::kStartListSize.width);
        QVERIFY(p.messages().empty());
        QCOMPARE(p.endProgramCalls(), 0);
    }

    // The remembered sizes are rounded half to even, and a resize reported
    // before Load runs no layout.
    void startSizesRounded_data() {
        QTest::addColumn<QSizeF>("start");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QSizeF>("list");
        // 5460.5 is remembered as 5460 and 4154.5 as 4154. The window is then half a unit larger
        // than remembered both ways, so it may stay, and the list grows from 4455 by 2355 to
        // 4455.5 by 2355.5.
        QTest::newRow("half down to even")
            << QSizeF(5460.5, 4154.5) << QSizeF(5460.5, 4154.5) << QSizeF(4455.5, 2355.5);
        // 5461.5 is remembered as 5462 and 4155.5 as 4156. The window is now half a unit too
        // small, so it is set to the remembered size and the list does not grow.
        QTest::newRow("half up to even")
            << QSizeF(5461.5, 4155.5) << QSizeF(5462, 4156) << QSizeF(4455, 2355);
    }
    void startSizesRounded() {
        QFETCH(QSizeF, start);
        QFETCH(QSizeF, window);
        QFETCH(QSizeF, list);
        FormOnFake fresh;
        // The drag has to come before load, because load remembers the size that it finds.
        fresh.platform.dragWindowTo(toFake(start));
        QVERIFY(fresh.platform.listSize() == FakePlatform::kStartListSize);
        fresh.load();
        QCOMPARE(toQt(fresh.platform.windowSize()), window);
        QCOMPARE(toQt(fresh.platform.listSize()), list);
        QVERIFY(fresh.platform.misuses().empty());
    }

    // Each row drags the window twice, from the start size; the layout is
    // checked with the toolkit raising Resize again from inside a size set
    // and without it.
    void resize_data() {
        QTest::addColumn<QSizeF>("first");
        QTest::addColumn<QSizeF>("second");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QSizeF>("list");
        QTest::addColumn<int>("sizeSets");
        const QSizeF start(5460, 4155);
        // The width grows by 6000 - 5460 = 540 and the height by 5000 - 4155 = 845, so the list
        // becomes 4455 + 540 = 4995 by 2355 + 845 = 3200. The window itself is never set.
        QTest::newRow("enlarge") << start << QSizeF(6000, 5000) << QSizeF(6000, 5000)
                                 << QSizeF(4995, 3200) << 0;
        // Each direction is handled by itself: the width goes back to 5460 with one size set,
        // while the height keeps its 645 extra units and the list gets them.
        QTest::newRow("narrower but taller")
            << start << QSizeF(5000, 4800) << QSizeF(5460, 4800) << QSizeF(4455, 3000) << 1;
        QTest::newRow("wider but lower")
            << start << QSizeF(6000.5, 3000) << QSizeF(6000.5, 4155) << QSizeF(4995.5, 2355) << 1;
        // Width and height are put back by separate sets, hence two.
        QTest::newRow("smaller in both")
            << start << QSizeF(4000, 3000) << start << QSizeF(4455, 2355) << 2;
        // The limit is the start size, not the size before the drag. The list returns exactly to
        // its start size, so nothing of the earlier growth may be left in it.
        QTest::newRow("smaller in both after enlarging")
            << QSizeF(7000, 6000) << QSizeF(100, 100) << start << QSizeF(4455, 2355) << 2;
        // A window of exactly the start size is not too small, so no set is expected.
        QTest::newRow("back to start size after enlarging")
            << QSizeF(7000, 6000) << start << start << QSizeF(4455, 2355) << 0;
    }
    void resize() {
        QFETCH(QSizeF, first);
        QFETCH(QSizeF, second);
        QFETCH(QSizeF, window);
        QFETCH(QSizeF, list);
        QFETCH(int, sizeSets);
        for (const bool nested : {true, false}) {
            // A new form for each pass, since sizes and counts from the pass before would spoil
            // the expected values.
            FormOnFake fresh;
            fresh.platform.setResizeRaisedBySetSize(nested);
            fresh.load();
            fresh.platform.dragWindowTo(toFake(first));
            fresh.platform.dragWindowTo(toFake(second));
            const FakePlatform &p = fresh.platform;
            QCOMPARE(toQt(p.windowSize()), window);
            QCOMPARE(toQt(p.listSize()), list);
            QCOMPARE(p.textBoxWidth(TextBox::PathOut), list.width());
            // The same count holds with and without nested Resize events, so a Resize raised by a
            // size set must not lead to further sets.
            QCOMPARE(p.windowSizeSets(), sizeSets);
            // Only the output path's box follows the width of the list; this box and the column
            // keep their start widths.
            QCOMPARE(p.textBoxWidth(TextBox::ExtDefault), FakePlatform::kStartExtDefaultWidth);
            QCOMPARE(p.columns().size(), 1u);
            QCOMPARE(p.columns()[0].width, 2 * FakePlatform::kStartListSize.width);
            if (nested && sizeSets == 2) {
                // The drag's Resize, inside it the width's, inside that the height's.
                QCOMPARE(p.deepestResize(), 3);
            }
            QVERIFY2(p.misuses().empty(), joined(p.misuses()));
        }
    }

    // The states follow the count alone, whichever item is selected.
    void commandStates_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("states");
        const QString exit = QStringLiteral(" Exit:-");
        QTest::newRow("none") << QStringList{} << 0
                              << "Reset:off Delete:off Go:off Up:off Down:off Sort0:off Sort1:off" +
                                     exit;
        // One item can be deleted or merged, but moving and sorting need at least two.
        QTest::newRow("one") << QStringList{"/a"} << 1
                             << "Reset:on Delete:on Go:on Up:off Down:off Sort0:off Sort1:off" +
                                    exit;
        // Up is on although the first item is selected, and in the next row Down is on although
        // the last one is.
        QTest::newRow("two, first selected")
            << QStringList{"/a", "/b"} << 1
            << "Reset:on Delete:on Go:on Up:on Down:on Sort0:on Sort1:on" + exit;
        QTest::newRow("three, last selected")
            << QStringList{"/a", "/b", "/c"} << 3
            << "Reset:on Delete:on Go:on Up:on Down:on Sort0:on Sort1:on" + exit;
    }
    void commandStates() {
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        QFETCH(QString, states);
        // From all off and from all on, so that every button must be set.
        for (const auto &before : {std::vector<std::u16string>{}, {u"/x", u"/y"}}) {
            // Selections count from 1, and 0 stands for none, the only value that fits an empty
            // list.
            w->platform.setItems(before, before.empty() ? 0 : 1);
            w->form.UpdateCommandStates();
            w->platform.setItems(toU16(items), static_cast<int16_t>(selected));
            w->form.UpdateCommandStates();
            QCOMPARE(::commandStates(w->platform), states);
        }
    }

    // An item and an output path are present, yet the exit shows no message and leaves the list as
    // it is. The fake only counts the call that ends the program, so the checks after the click
    // still run.
    void exitEndsAtOnce() {
        w->platform.setItems({u"/w/a.txt"}, 1);
        w->platform.typeText(TextBox::PathOut, u"/w/out.txt");
        w->form.CmdExit_Click();
        QCOMPARE(w->platform.endProgramCalls(), 1);
        QVERIFY(w->platform.messages().empty());
        QCOMPARE(w->platform.items().size(), 1u);
    }
};

QTEST_APPLESS_MAIN(WindowLogicTest)
#include "WindowLogicTest.moc"
