#include "FocusReturn.h"

#include "ActivationReclaim.h"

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
        giveBack(window);
    }
    return false;
}

void FocusReturn::giveBack(QWidget *window) {
    QWidget *focus = focusAtOpen_ ? focusAtOpen_.data() : window->focusWidget();
    if (focus != nullptr && focus->window() == window && focus->isEnabled()) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    // The box is unmapped by now, so the request reaches the window manager
    // after the close; some managers grant it at once, others hand the
    // focus to another program first.
    ActivationReclaim::watch(window);
    window->raise();
    window->activateWindow();
}
