// Closes every modal message box as soon as it is shown, by clicking its OK
// button (or the one that answerWith names, or Escape's where it has neither),
// and records what it showed. A timer on the test's thread does the
// work, so a handler waiting in the box's own event loop goes on at once.
#pragma once

#include "ShownMessage.h"

#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

class ModalBoxCloser {
public:
    ModalBoxCloser();

    const QList<ShownMessage> &shown() const { return shown_; }
    QStringList texts() const;
    QStringList details() const;
    // From now on a box with a button of this text is answered with it.
    void answerWith(QString buttonText) { answer_ = std::move(buttonText); }
    // Given every other modal window (a file dialog) while it is the active
    // one, instead of closing it. The handler may run again for the same
    // window until it closes.
    void handleOtherModals(std::function<void(QWidget *)> handler) {
        otherModals_ = std::move(handler);
    }

private:
    void closeActiveBox();

    QTimer timer_;
    QList<ShownMessage> shown_;
    std::function<void(QWidget *)> otherModals_;
    QString answer_;
};
