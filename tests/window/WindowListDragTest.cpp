// A row dragged inside the list moves there and stays selected; a drag of a
// row from elsewhere is a drop like any other. No gesture leaves a list with
// items but none selected. Long rows are drawn shortened, their texts whole.
#include "WindowTest.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// The tests count on the state that prepare() leaves: a, b, c, d in the list, position 2 selected
// and "/kept" as the output. Positions count from 1, with 0 for no selection, while the model's
// rows count from 0.
class WindowListDragTest : public WindowTest {
    Q_OBJECT

private slots:
    void rowDraggedInsideTheListMoves_data();
    void rowDraggedInsideTheListMoves();
    void rowFromAnotherListIsAnIllegalDrop();
    void gesturesKeepTheSelection_data();
    void gesturesKeepTheSelection();
    void longRowIsShortenedOnlyOnTheScreen();

private:
    void fillFolder() override;
    void prepare() override;
    InputListView *list() const { return w_->controls().PathInList; }
    QPoint rowPoint(int position) const;
};

void WindowListDragTest::fillFolder() {
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void WindowListDragTest::prepare() {
    // Setting the focus takes effect only in an active window, and the Ctrl+Space gesture needs
    // the list to have it.
    QVERIFY(QTest::qWaitForWindowActive(&w_->window()));
    w_->dropFiles({path("a.txt"), path("b.txt"), path("c.txt"), path("d.txt")});
    // The drop from another list expects to find this position still selected.
    w_->clickItem(2);
    QCOMPARE(w_->selectedPosition(), 2);
    // The proposal of the first drop, which no later drop repeats.
    w_->controls().PathOut->setText("/kept");
}

// Near a row's start: the column is twice as wide as the list.
QPoint WindowListDragTest::rowPoint(int position) const {
    // The rectangle is in the viewport's coordinates, so the points go to events sent to the
    // viewport and not to the list itself.
    const QRect row = list()->visualRect(list()->model()->index(position - 1, 0));
    return {row.left() + 10, row.center().y()};
}

void WindowListDragTest::rowDraggedInsideTheListMoves_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("onto");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("selectedAfter");

    // The list is a, b, c, d; onto 0 is below the last row.
    QTest::newRow("2 onto 1") << 2 << 1 << "bacd" << 1;
    // The dragged row ends at the position it was dropped on. Without b the list is a, c, d, and b
    // put back at position 3 gives a, c, b, d.
    QTest::newRow("2 onto 3") << 2 << 3 << "acbd" << 3;
    QTest::newRow("2 onto 4") << 2 << 4 << "acdb" << 4;
    QTest::newRow("2 below the rows") << 2 << 0 << "acdb" << 4;
    QTest::newRow("4 onto 1") << 4 << 1 << "dabc" << 1;
    QTest::newRow("1 onto 4") << 1 << 4 << "bcda" << 4;
    // A drop where the row already stands is accepted like the others, but changes neither the
    // order nor the selection.
    QTest::newRow("2 where it began") << 2 << 2 << "abcd" << 2;
    QTest::newRow("4 below the rows, where it began") << 4 << 0 << "abcd" << 4;
}

void WindowListDragTest::rowDraggedInsideTheListMoves() {
    QFETCH(int, from);
    QFETCH(int, onto);
    QFETCH(QString, after);
    QFETCH(int, selectedAfter);

    // The press that starts the drag selects the row.
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, rowPoint(from));
    QCOMPARE(w_->selectedPosition(), from);
    // Three pixels above the viewport's lower edge, which is below the rows only while the list is
    // taller than its four rows.
    const QPoint at = onto == 0 ? QPoint(10, list()->viewport()->height() - 3) : rowPoint(onto);
    const FileDrop::Outcome outcome =
        FileDrop::deliver(list()->viewport(), *list()->rowDragData(from), at);
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(outcome.dropAccepted);

    QStringList expected;
    // Each letter stands for a file, so "acbd" becomes the full paths of a.txt, c.txt, b.txt and
    // d.txt.
    for (const QChar name : after) {
        expected.append(path(QString(name) + ".txt"));
    }
    QCOMPARE(w_->items(), expected);
    QCOMPARE(w_->selectedPosition(), selectedAfter);
    // The drop handler never saw it.
    QVERIFY(w_->messages().shown().isEmpty());
    QCOMPARE(w_->controls().PathOut->text(), QStringLiteral("/kept"));
}

void WindowListDragTest::rowFromAnotherListIsAnIllegalDrop() {
    InputListView other;
    other.setModel(new InputListModel(&other));
    FileDrop::deliver(list()->viewport(), *other.rowDragData(1), rowPoint(3));
    QCOMPARE(w_->messages().texts(), QStringList{"Illegal Dropped Files"});
    QCOMPARE(w_->items().size(), 4);
    QCOMPARE(w_->selectedPosition(), 2);
}

void WindowListDragTest::gesturesKeepTheSelection_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("Ctrl+click on the selected item") << "ctrl+click";
    QTest::newRow("Ctrl+Space") << "ctrl+space";
    QTest::newRow("a click below the rows") << "click below";
    QTest::newRow("a drag from the rows to below them") << "drag below";
}

void WindowListDragTest::gesturesKeepTheSelection() {
    QFETCH(QString, gesture);

    QWidget *rows = list()->viewport();
    const QPoint below(10, rows->height() - 3);
    if (gesture == "ctrl+click") {
        // Position 2 is the selected one, and Ctrl+click on a selected row would normally deselect
        // it.
        QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, rowPoint(2));
    } else if (gesture == "ctrl+space") {
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Space, Qt::ControlModifier);
    } else if (gesture == "click below") {
        QTest::mouseClick(rows, Qt::LeftButton, {}, below);
    } else {
        // Pressed below the rows, moved over row 3 and back, and released below them.
        QTest::mousePress(rows, Qt::LeftButton, {}, below);
        QTest::mouseMove(rows, rowPoint(3));
        QTest::mouseMove(rows, below);
        QTest::mouseRelease(rows, Qt::LeftButton, {}, below);
    }
    // Which row is selected is left open; there must be exactly one.
    QVERIFY(w_->selectedPosition() != 0);
    QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
    // The commands still act on it.
    QTest::mouseClick(w_->controls().CmdDelete, Qt::LeftButton);
    // One of the four items is gone, so the command found a selection to act on.
    QCOMPARE(w_->items().size(), 3);
}

// The file name shows at the column's end; what the commands and a screen
// reader read stays whole.
void WindowListDragTest::longRowIsShortenedOnlyOnTheScreen() {
    // Empties the output box along with the list, so that the next drop proposes a name again in
    // place of "/kept".
    w_->controls().CmdReset->click();
    const QString deep = path("Holiday 2023 in Kyoto and Osaka with the whole family/"
                              "camera footage/raw/part-001.mp4");
    // path() is the folder part, and mkpath makes each missing level of it.
    QVERIFY(QDir().mkpath(QFileInfo(deep).path()));
    QFile file(deep);
    QVERIFY(file.open(QIODevice::WriteOnly));
    w_->dropFiles({deep});
    QCOMPARE(w_->items(), QStringList{deep});
    // This index counts from 0, so it is the item at position 1.
    QVERIFY(w_->controls().inputList->text(0) == deep.toStdU16String());
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list());
    QVERIFY(table != nullptr && table->tableInterface() != nullptr);
    QAccessibleInterface *cell = table->tableInterface()->cellAt(0, 0);
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), deep);
    // The proposal is the whole path of the first item, with .mp4 replaced by .mrg.
    QCOMPARE(w_->controls().PathOut->text(), path("Holiday 2023 in Kyoto and Osaka with the "
                                                  "whole family/camera footage/raw/part-001.mrg"));
    // Without the variable no picture is taken. Set to /tmp/list.png, it gives two: the list
    // scrolled to its end in that file, and scrolled to its start in /tmp/list.png.start.png.
    const QString screenshot = qEnvironmentVariable("RAVELOX_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        list()->horizontalScrollBar()->setValue(list()->horizontalScrollBar()->maximum());
        QVERIFY(w_->window().grab().save(screenshot));
        list()->horizontalScrollBar()->setValue(0);
        QVERIFY(w_->window().grab().save(screenshot + ".start.png"));
    }
}

QTEST_MAIN(WindowListDragTest)
#include "WindowListDragTest.moc"
