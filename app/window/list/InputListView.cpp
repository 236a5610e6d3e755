#include "window/list/InputListView.h"

#include "pathtext/UriList.h"
#include "window/list/InputRowDelegate.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QSysInfo>

namespace {

const QString kRowMimeType = QStringLiteral("application/x-ravelox-list-row");

} // namespace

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
    setTextElideMode(Qt::ElideMiddle);
    setItemDelegate(new InputRowDelegate(this));
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
}

// An empty list has no current row to carry the focus rectangle: it goes
// round the rows' area instead.
void InputListView::paintEvent(QPaintEvent *event) {
    QTreeView::paintEvent(event);
    paintRowDropMark();
    paintEmptyListHint();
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

// An empty list says how files come in, in the colour of a text box's
// placeholder; its tool tip stays the window's own.
void InputListView::paintEmptyListHint() {
    if (model() == nullptr || model()->rowCount() != 0) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().height();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignCenter | Qt::TextWordWrap, kEmptyListHint);
}

// A line where the dragged row would land: above the row that it would
// take the place of when it moves up, below it when it moves down.
void InputListView::paintRowDropMark() {
    if (rowDropMark_ == 0 || rowDropMark_ == rowDragFrom_) {
        return;
    }
    const QRect row = visualRect(model()->index(rowDropMark_ - 1, 0));
    const int y = rowDropMark_ < rowDragFrom_ ? row.top() : row.bottom();
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}

// The rows draw their texts from the list's visible left edge, so a
// sideways scroll redraws them whole rather than moving what was drawn.
void InputListView::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    if (dx != 0) {
        viewport()->update();
    }
}

void InputListView::focusInEvent(QFocusEvent *event) {
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void InputListView::focusOutEvent(QFocusEvent *event) {
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

QByteArray InputListView::rowDragToken() const {
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(this), 16);
}

std::unique_ptr<QMimeData> InputListView::rowDragData(int position) const {
    auto data = std::make_unique<QMimeData>();
    data->setData(kRowMimeType, rowDragToken() + ' ' + QByteArray::number(position));
    return data;
}

int InputListView::draggedRow(const QMimeData *data) const {
    if (data == nullptr || !data->hasFormat(kRowMimeType)) {
        return 0;
    }
    const QList<QByteArray> parts = data->data(kRowMimeType).split(' ');
    if (parts.size() != 2 || parts[0] != rowDragToken()) {
        return 0;
    }
    bool ok = false;
    const int position = parts[1].toInt(&ok);
    return ok && position >= 1 && position <= model()->rowCount() ? position : 0;
}

int InputListView::rowDropPosition(QPoint at) const {
    const QModelIndex row = indexAt(at);
    return row.isValid() ? row.row() + 1 : model()->rowCount();
}

// The row goes as a move of its own, which no other widget accepts.
void InputListView::startDrag(Qt::DropActions) {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.size() != 1) {
        return;
    }
    const QRect row = visualRect(rows.first()).intersected(viewport()->rect());
    auto *drag = new QDrag(this);
    drag->setMimeData(rowDragData(rows.first().row() + 1).release());
    drag->setPixmap(viewport()->grab(row));
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - row.topLeft());
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

// Every drag is accepted, so that a drop without file names can be answered.
void InputListView::dragEnterEvent(QDragEnterEvent *event) {
    rowDragFrom_ = draggedRow(event->mimeData());
    event->acceptProposedAction();
}

void InputListView::dragMoveEvent(QDragMoveEvent *event) {
    // The base scrolls the list when the drag nears an edge.
    QTreeView::dragMoveEvent(event);
    if (rowDragFrom_ != 0) {
        rowDropMark_ = rowDropPosition(event->position().toPoint());
        viewport()->update();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->acceptProposedAction();
}

void InputListView::dragLeaveEvent(QDragLeaveEvent *event) {
    QTreeView::dragLeaveEvent(event);
    rowDropMark_ = 0;
    rowDragFrom_ = 0;
    viewport()->update();
}

void InputListView::dropEvent(QDropEvent *event) {
    stopAutoScroll();
    setState(NoState);
    rowDropMark_ = 0;
    rowDragFrom_ = 0;
    viewport()->update();
    const QMimeData *mime = event->mimeData();
    if (const int from = draggedRow(mime)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        if (rowDropHandler_) {
            rowDropHandler_(from, rowDropPosition(event->position().toPoint()));
        }
        return;
    }
    // The list's own bytes, not QUrl's reading of them: a name that is not
    // UTF-8 must reach the file system as it was sent.
    std::vector<std::u16string> paths;
    std::vector<std::u16string> notLocalFiles;
    if (mime != nullptr && mime->hasFormat(UriList::kMimeType)) {
        paths = UriList::localFilePaths(mime->data(UriList::kMimeType), QSysInfo::machineHostName(),
                                        notLocalFiles);
    }
    event->acceptProposedAction();
    if (dropHandler_) {
        QMetaObject::invokeMethod(
            this,
            [handler = dropHandler_, paths = std::move(paths),
             notLocalFiles = std::move(notLocalFiles)]() mutable {
                handler(std::move(paths), std::move(notLocalFiles));
            },
            Qt::QueuedConnection);
    }
}

// Shift+F10 opens the menu as the Menu key does.
void InputListView::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint(),
                                    Qt::ShiftModifier);
        QCoreApplication::sendEvent(this, &menuEvent);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// From the keyboard the menu opens at the selected row, or at the top of an
// empty list; from the mouse where it was clicked.
void InputListView::contextMenuEvent(QContextMenuEvent *event) {
    if (menu_ == nullptr) {
        event->ignore();
        return;
    }
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QModelIndexList rows = selectionModel()->selectedRows();
        const QRect row =
            rows.isEmpty() ? QRect() : visualRect(rows.first()).intersected(viewport()->rect());
        at = viewport()->mapToGlobal(row.isEmpty() ? QPoint(0, 0) : row.bottomLeft());
    }
    menu_->popup(at);
    event->accept();
}

// A click or a drag beside the rows, Ctrl+click and Ctrl+Space would leave
// a list with items but no selected one, on which the commands act on
// nothing.
QItemSelectionModel::SelectionFlags InputListView::selectionCommand(const QModelIndex &index,
                                                                    const QEvent *event) const {
    const QItemSelectionModel::SelectionFlags command = QTreeView::selectionCommand(index, event);
    if (!index.isValid() ||
        (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}
