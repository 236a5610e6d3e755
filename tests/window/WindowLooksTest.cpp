// How the window looks where the toolkit's defaults differ from the design:
// the list's tool tip over its rows, the faces of the buttons and the check
// box, the focus of an empty list, and message boxes that fit their title.
#include "WindowTest.h"
#include "window/ProgramMessageBox.h"
#include "window/list/InputListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

const QColor kFace(255, 240, 208);

} // namespace

class WindowLooksTest : public WindowTest {
    Q_OBJECT

private slots:
    void listToolTipCoversTheWholeList_data();
    void listToolTipCoversTheWholeList();
    void buttonFacesHaveTheWindowColour_data();
    void buttonFacesHaveTheWindowColour();
    void checkBoxFaceHasTheWindowColour();
    void emptyListShowsItsFocus();
    void messageBoxFitsItsTitle_data();
    void messageBoxFitsItsTitle();

private:
    void fillFolder() override;
    // QApplication::focusWidget() stays null while no window of the program is active, so
    // emptyListShowsItsFocus would wait in vain without this.
    void prepare() override { QVERIFY(QTest::qWaitForWindowActive(&w_->window())); }
    // Qt has one tool tip for the whole application: left showing, it would satisfy the next row's
    // isVisible() before that row's event did anything.
    void finish() override { QToolTip::hideText(); }
};

void WindowLooksTest::fillFolder() {
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile file(dir_->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void WindowLooksTest::listToolTipCoversTheWholeList_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("a row") << "row";
    QTest::newRow("below the rows") << "empty";
    QTest::newRow("the column header") << "header";
}

void WindowLooksTest::listToolTipCoversTheWholeList() {
    QFETCH(QString, where);

    w_->dropFiles({dir_->filePath("a.txt"), dir_->filePath("b.txt")});
    InputListView *list = w_->controls().PathInList;
    // The header is a widget with a viewport of its own, so the list's viewport never sees the
    // events over it.
    QWidget *over = where == "header" ? list->header()->viewport() : list->viewport();
    // The point is in the coordinates of the chosen widget. For the empty part it lies 10 pixels
    // above the lower edge, which is clear of the two rows while the list is taller than they are.
    const QPoint at = where == "row"     ? list->visualRect(list->model()->index(0, 0)).center()
                      : where == "empty" ? QPoint(10, list->viewport()->height() - 10)
                                         : QPoint(10, over->height() / 2);
    QHelpEvent help(QEvent::ToolTip, at, over->mapToGlobal(at));
    QApplication::sendEvent(over, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Drop Input Files Here!!"));
}

void WindowLooksTest::buttonFacesHaveTheWindowColour_data() {
    QTest::addColumn<QString>("button");
    for (const char *name : {"CmdUp", "CmdDown", "CmdSort0", "CmdSort1", "CmdDelete", "CmdReset",
                             "CmdGo", "CmdExit"}) {
        QTest::newRow(name) << name;
    }
}

// Enabled and disabled alike: the face beside the picture, inside the bevel.
void WindowLooksTest::buttonFacesHaveTheWindowColour() {
    QFETCH(QString, button);

    QWidget *widget = w_->control(button);
    for (const bool enabled : {false, true}) {
        widget->setEnabled(enabled);
        const QImage face = widget->grab().toImage();
        const qreal ratio = face.devicePixelRatio();
        // The grabbed image is measured in device pixels: 4 logical pixels from the left edge are
        // x = 4 at a ratio of 1 and x = 8 at 2. The height already counts device pixels and is
        // just halved.
        const QPoint inside(qRound(4 * ratio), qRound(face.height() / 2.0));
        QCOMPARE(face.pixelColor(inside), kFace);
    }
}

void WindowLooksTest::checkBoxFaceHasTheWindowColour() {
    const QImage face = w_->controls().ChkOverWrite->grab().toImage();
    // The last column but one lies away from the indicator, which stands at the left in a
    // left-to-right layout.
    QCOMPARE(face.pixelColor(face.width() - 2, face.height() / 2), kFace);
}

void WindowLooksTest::emptyListShowsItsFocus() {
    InputListView *list = w_->controls().PathInList;
    QTRY_COMPARE(QApplication::focusWidget(), list);
    const QImage focused = list->viewport()->grab().toImage();
    // The window stays active while the focus moves within it, so the two pictures differ by the
    // list's focus and not by the colours of an inactive window.
    w_->controls().PathOut->setFocus();
    QTRY_VERIFY(!list->hasFocus());
    const QImage unfocused = list->viewport()->grab().toImage();
    QVERIFY(focused != unfocused);
}

void WindowLooksTest::messageBoxFitsItsTitle_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("the shortest message") << "Error: Open File";
    QTest::newRow("no file names") << "Illegal Dropped Files";
}

// The box would size itself to the text; the title bar needs more.
void WindowLooksTest::messageBoxFitsItsTitle() {
    QFETCH(QString, text);

    // The yardstick: Qt's own box with the same title, text, icon, button and parent. Both boxes
    // are shown without exec(), so the test goes on while they are open.
    QMessageBox plain(QMessageBox::NoIcon, "Ravelox", text, QMessageBox::Ok, &w_->window());
    plain.show();
    ProgramMessageBox box(text, &w_->window());
    box.show();
    QVERIFY(box.width() >= ProgramMessageBox::minimumWidthForTitle());
    QVERIFY(box.width() > plain.width());
    QCOMPARE(box.windowTitle(), QStringLiteral("Ravelox"));
    QCOMPARE(box.icon(), QMessageBox::NoIcon);
    // With Qt's default, AutoText, a text that looks like markup would be shown as rich text.
    QCOMPARE(box.textFormat(), Qt::PlainText);
    QCOMPARE(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(WindowLooksTest)
#include "WindowLooksTest.moc"
