/*
 * Drives the real main window for the benchmarks: it starts it, hands it drops and selections, and
 * reads results back from its controls. Drops leave deferred work pending until the caller settles
 * the window.
 */
#include "ListWindow.h"

#include "FileDrop.h"
#include "window/list/InputListModel.h"
#include "window/list/InputListView.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>

ListWindow::ListWindow() : window_(engine_) {
    window_.start();
    settle();
}

int ListWindow::count() const {
    return window_.controls().inputList->rowCount();
}

const std::u16string &ListWindow::text(int row) const {
    return window_.controls().inputList->text(row);
}

bool ListWindow::proposedOutput() const {
    return !window_.controls().PathOut->text().isEmpty();
}

void ListWindow::select(int position) {
    InputListView *view = window_.controls().PathInList;
    // Positions count from 1 and model rows from 0, so position 1 selects row 0; any earlier
    // selection is cleared.
    view->selectionModel()->setCurrentIndex(window_.controls().inputList->index(position - 1, 0),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    settle();
}

void ListWindow::fill(const std::vector<std::u16string> &paths) {
    form().CmdReset_Click();
    drop(paths);
    settle();
}

void ListWindow::dropOnList(const QByteArray &uriList) {
    const auto data = FileDrop::uriListBytes(uriList);
    FileDrop::deliver(window_.controls().PathInList->viewport(), *data);
}

void ListWindow::settle() {
    // Events come first, since handling them can post more; the grab then paints the resulting
    // state, and its image is discarded.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    (void)window_.grab();
}
