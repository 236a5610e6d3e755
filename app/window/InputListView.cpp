#include "InputListView.h"

#include "UriList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QSysInfo>

InputListView::InputListView(QWidget *parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

// An empty list has no current row to carry the focus rectangle: it goes
// round the rows' area instead.
void InputListView::paintEvent(QPaintEvent *event) {
    QTreeView::paintEvent(event);
    if (!hasFocus() || currentIndex().isValid()) {
        return;
    }
    QPainter painter(viewport());
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Styles draw focus only once the keyboard has moved it; the list has it
    // from the start.
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.rect = viewport()->rect().adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void InputListView::focusInEvent(QFocusEvent *event) {
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void InputListView::focusOutEvent(QFocusEvent *event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

// Every drag is accepted, so that a drop without file names can be answered.
void InputListView::dragEnterEvent(QDragEnterEvent *event) {
    event->acceptProposedAction();
}

void InputListView::dragMoveEvent(QDragMoveEvent *event) {
    event->acceptProposedAction();
}

void InputListView::dropEvent(QDropEvent *event) {
    // The list's own bytes, not QUrl's reading of them: a name that is not
    // UTF-8 must reach the file system as it was sent.
    std::vector<std::u16string> paths;
    const QMimeData *mime = event->mimeData();
    if (mime != nullptr && mime->hasFormat(UriList::kMimeType)) {
        paths =
            UriList::localFilePaths(mime->data(UriList::kMimeType), QSysInfo::machineHostName());
    }
    event->acceptProposedAction();
    if (dropHandler_) {
        dropHandler_(std::move(paths));
    }
}
