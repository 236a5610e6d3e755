/*
 * Sets up a read-only list and turns each drop into one call of the drop handler. dropEvent picks
 * the local files out of the drop's URLs, accepts the drop and then moves the paths to the
 * handler.
 */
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
void InputListView::dragEnterEvent(QDragEnterEvent *event) {
    event->acceptProposedAction();
}

// The base class would ask the model here whether it can take the data; this override accepts
// without asking.
void InputListView::dragMoveEvent(QDragMoveEvent *event) {
    event->acceptProposedAction();
}

void InputListView::dropEvent(QDropEvent *event) {
    std::vector<std::u16string> paths;
    const QMimeData *mime = event->mimeData();
    if (mime != nullptr && mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        paths.reserve(static_cast<std::size_t>(urls.size()));
        for (const QUrl &url : urls) {
            if (url.isLocalFile()) {
                paths.push_back(url.toLocalFile().toStdU16String());
            }
        }
    }
    event->acceptProposedAction();
    // The call is made for an empty list too; with no handler set, the paths are discarded.
    if (dropHandler_) {
        dropHandler_(std::move(paths));
    }
}
