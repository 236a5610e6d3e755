/*
 * Plays the user against the real window: gestures go in as mouse, key and drop events or as edits
 * on its widgets, and the list is read back through its model and selection. The gestures find
 * their widgets through controls(), so a test needs no layout knowledge. List positions count from
 * 1 here while model rows count from 0, but pickSepaMode() takes the row itself.
 */
#include "WindowUnderTest.h"

#include "window/SeparatorModeBox.h"
#include "window/list/InputListView.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

WindowUnderTest::WindowUnderTest(EngineCalls &engine)
    : engineCalls_(engine), window_(engineCalls_) {
    // Members are built in declaration order, engineCalls_ before the window that takes it, so the
    // window can be handed back only here, once both exist.
    engineCalls_.showOver(window_);
    window_.start();
}

const QStringList &WindowUnderTest::controlNames() {
    // The order must match widgets[] in control(), which pairs the two by index: "CmdUp" is 2 in
    // both.
    static const QStringList names{"PathInList", "PathOut",   "CmdUp",        "CmdDown",
                                   "CmdSort0",   "CmdDelete", "ExtDefault",   "CmdGo",
                                   "SepaMode",   "CmdExit",   "ChkOverWrite", "CmdReset",
                                   "CmdSort1",   "Label3",    "Label2",       "Label1"};
    return names;
}

QWidget *WindowUnderTest::control(const QString &name) const {
    const WindowControls &c = controls();
    QWidget *const widgets[] = {c.PathInList, c.PathOut,   c.CmdUp,        c.CmdDown,
                                c.CmdSort0,   c.CmdDelete, c.ExtDefault,   c.CmdGo,
                                c.SepaMode,   c.CmdExit,   c.ChkOverWrite, c.CmdReset,
                                c.CmdSort1,   c.Label3,    c.Label2,       c.Label1};
    const qsizetype index = controlNames().indexOf(name);
    return index < 0 ? nullptr : widgets[index];
}

QStringList WindowUnderTest::items() const {
    const QAbstractItemModel *model = controls().PathInList->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row) {
        texts.append(model->index(row, 0).data().toString());
    }
    return texts;
}

int WindowUnderTest::selectedPosition() const {
    const QModelIndexList rows = controls().PathInList->selectionModel()->selectedRows();
    // Row 2 gives 3, which leaves 0 free to mean no selection.
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void WindowUnderTest::clickItem(int position) {
    InputListView *list = controls().PathInList;
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list.
    const QRect row = list->visualRect(list->model()->index(position - 1, 0));
    // The column is twice as wide as the list: click near the row's start.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() + 10, row.center().y()));
}

FileDrop::Outcome WindowUnderTest::dropFiles(const QStringList &paths) {
    return drop(*FileDrop::localFiles(paths));
}

FileDrop::Outcome WindowUnderTest::drop(const QMimeData &data) {
    return FileDrop::deliver(controls().PathInList->viewport(), data);
}

void WindowUnderTest::typeIntoSepaMode(const QString &text) {
    SeparatorModeBox *box = controls().SepaMode;
    box->setFocus();
    QLineEdit *field = box->lineEdit();
    // Selecting all and deleting first leaves the field empty, so the inserted text replaces the
    // old instead of joining it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    // keyClicks() takes ASCII only; insert() is an edit like typing.
    field->insert(text);
}

void WindowUnderTest::pickSepaMode(int position) {
    SeparatorModeBox *box = controls().SepaMode;
    box->showPopup();
    QAbstractItemView *popup = box->view();
    // This only moves the highlight; the Return that follows makes the choice.
    popup->setCurrentIndex(box->model()->index(position, 0));
    QTest::keyClick(popup, Qt::Key_Return);
}
