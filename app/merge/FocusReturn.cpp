#include "FocusReturn.h"

#include <QEvent>
#include <QWidget>

void FocusReturn::keepFor(QWidget *box) {
    new FocusReturn(box);
}

FocusReturn::FocusReturn(QWidget *box) : QObject(box), box_(box) {
    box_->installEventFilter(this);
}

QWidget *FocusReturn::owner() const {
    QWidget *parent = box_->parentWidget();
    return parent != nullptr ? parent->window() : nullptr;
}

bool FocusReturn::eventFilter(QObject *watched, QEvent *event) {
    // A hide by the window system (the box minimised with its owner) is no
    // close.
    if (watched != box_ || event->spontaneous()) {
        return false;
    }
    QWidget *window = owner();
    if (window == nullptr) {
        return false;
    }
    if (event->type() == QEvent::Show) {
        focusAtOpen_ = window->focusWidget();
    } else if (event->type() == QEvent::Hide && window->isVisible()) {
        // The box is unmapped by now; the request reaches the window manager
        // after it, with the time of the key or click that closed the box,
        // which is what lets the manager grant it.
        window->raise();
        window->activateWindow();
        QWidget *focus = focusAtOpen_ ? focusAtOpen_.data() : window->focusWidget();
        if (focus != nullptr && focus->window() == window && focus->isEnabled()) {
            focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    return false;
}
