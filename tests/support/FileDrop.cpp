/*
 * Makes drag data and plays a whole drag onto a widget by hand, noting after each of the three
 * events whether it was accepted. The data comes either as parsed URLs or as raw bytes, and
 * deliver() only borrows it, so the caller keeps it alive through the call.
 */
#include "FileDrop.h"

#include "UriListDragData.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QList>
#include <QUrl>
#include <QWidget>

namespace FileDrop {

std::unique_ptr<QMimeData> localFiles(const QStringList &paths) {
    QList<QUrl> urls;
    for (const QString &path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> uriListBytes(QByteArray uriList) {
    return std::make_unique<UriListDragData>(std::move(uriList));
}

Outcome deliver(QWidget *target, const QMimeData &data, std::optional<QPoint> where) {
    const QPoint at = where.value_or(target->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::LinkAction | Qt::MoveAction;
    Outcome outcome;

    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    // Ignored before it is sent, so that an accepted event means that something accepted it during
    // delivery.
    enter.ignore();
    QCoreApplication::sendEvent(target, &enter);
    outcome.enterAccepted = enter.isAccepted();

    // Sent whatever became of the enter event; the refusals are left to the caller to judge.
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    QCoreApplication::sendEvent(target, &move);
    outcome.moveAccepted = move.isAccepted();

    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(target, &drop);
    outcome.dropAccepted = drop.isAccepted();
    // What the event loop runs next: the list's drop handler, which the drop
    // event leaves to run once the drag source has been told that it is over.
    for (QObject *object = target; object != nullptr; object = object->parent()) {
        // Only queued calls are run here; other posted events, such as deferred deletes, stay in
        // the queue.
        QCoreApplication::sendPostedEvents(object, QEvent::MetaCall);
    }
    return outcome;
}

} // namespace FileDrop
