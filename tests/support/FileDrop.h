// Drags and drops onto a widget as the desktop shell would: a drag entering,
// moving over it and dropping, each event delivered synchronously.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QStringList>

#include <QPoint>

#include <memory>
#include <optional>

class QWidget;

namespace FileDrop {

struct Outcome {
    bool enterAccepted = false;
    bool moveAccepted = false;
    bool dropAccepted = false;
};

// text/uri-list data of the given local paths, as file managers send it.
std::unique_ptr<QMimeData> localFiles(const QStringList &paths);
// The same data as it arrives over X11: the bytes as sent, parsed only
// when the drop asks for them.
std::unique_ptr<QMimeData> uriListBytes(QByteArray uriList);

// At the target's centre unless told where; then runs the handler that the
// drop left to run after it.
Outcome deliver(QWidget *target, const QMimeData &data, std::optional<QPoint> at = {});

} // namespace FileDrop
