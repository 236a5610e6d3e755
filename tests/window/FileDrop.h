// Drags and drops onto a widget as the desktop shell would: a drag entering,
// moving over it and dropping, each event delivered synchronously.
#pragma once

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

// At the target's centre unless told where.
Outcome deliver(QWidget *target, const QMimeData &data, std::optional<QPoint> at = {});

} // namespace FileDrop
