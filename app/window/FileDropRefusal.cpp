/*
 * Filters the events of each guarded widget and swallows drags that offer a URI list, whatever the
 * URIs name.
 */
#include "window/FileDropRefusal.h"

#include "pathtext/UriList.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

void FileDropRefusal::guard(QWidget *target) {
    target->installEventFilter(this);
}

bool FileDropRefusal::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Enter and move events are drop events too.
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData() != nullptr && drag->mimeData()->hasFormat(UriList::kMimeType)) {
            drag->setDropAction(Qt::IgnoreAction);
            drag->ignore();
            // True ends delivery here, so the box never gets to accept the drag; other events go
            // on to it.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
