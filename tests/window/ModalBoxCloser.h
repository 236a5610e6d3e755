// Closes every modal message box as soon as it is shown, by clicking its OK
// button, and records what it showed. A timer on the test's thread does the
// work, so a handler waiting in the box's own event loop goes on at once.
#pragma once

#include "ShownMessage.h"

#include <QList>
#include <QStringList>
#include <QTimer>

class ModalBoxCloser {
public:
    ModalBoxCloser();

    const QList<ShownMessage> &shown() const { return shown_; }
    QStringList texts() const;

private:
    void closeActiveBox();

    QTimer timer_;
    QList<ShownMessage> shown_;
};
