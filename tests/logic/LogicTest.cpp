/*
 * Gives each test function its own loaded form, and checks a sort command by comparing the fake
 * window's call counters from just before the sort with those after it.
 */
#include "LogicTest.h"

#include "QtText.h"

#include <QTest>

#include <algorithm>

void LogicTest::init() {
    w = std::make_unique<FormOnFake>();
    w->load();
    prepare();
}

void LogicTest::checkSortCommand(const QStringList &items, const QStringList &ascending,
                                 const std::function<void(int16_t direction)> &sort) {
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    for (const int16_t direction : {0, 1}) {
        // Set anew for each direction, so that the descending run does not start from the
        // ascending result.
        w->platform.setItems(toU16(items), static_cast<int16_t>(items.size()));
        w->form.UpdateCommandStates();
        w->platform.typeText(TextBox::PathOut, u"/w/typed");
        const int buttonSets = w->platform.setButtonCalls();
        const int focuses = w->platform.focusListCalls();
        const int clears = w->platform.clearListCalls();

        sort(direction);

        QCOMPARE(toQt(w->platform.items()), direction == 0 ? ascending : descending);
        QCOMPARE(w->platform.selection(), 1);
        QCOMPARE(w->platform.clearListCalls(), clears + 1);
        QCOMPARE(w->platform.focusListCalls(), focuses);
        QCOMPARE(w->platform.setButtonCalls(), buttonSets);
        QCOMPARE(w->platform.text(TextBox::PathOut), u"/w/typed");
    }
}

void LogicTest::cleanup() {
    // Read before the reset, which destroys the platform holding the misuses. On failure QVERIFY2
    // returns at once and the next init replaces w.
    QVERIFY2(w->platform.misuses().empty(), joined(w->platform.misuses()));
    w.reset();
}
