#include "InputListView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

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

// Every drag is accepted, so that a drop without file names can be answered.
void InputListView::dragEnterEvent(QDragEnterEvent *event) { event->acceptProposedAction(); }

void InputListView::dragMoveEvent(QDragMoveEvent *event) { event->acceptProposedAction(); }

void InputListView::dropEvent(QDropEvent *event) {
    QStringList paths;
    const QMimeData *mime = event->mimeData();
    if (mime != nullptr && mime->hasUrls()) {
        for (const QUrl &url : mime->urls()) {
            if (url.isLocalFile()) {
                paths.append(url.toLocalFile());
            }
        }
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}
