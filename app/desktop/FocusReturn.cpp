#include "desktop/FocusReturn.h"

#include "desktop/ActivationReclaim.h"
#include "desktop/WindowActivation.h"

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
    QWidget *window = watched == box_ ? owner() : nullptr;
    if (window == nullptr || !window->isVisible()) {
        return false;
    }
    // An active box that the program hides gives up being active first,
    // while it is still on the screen: the owner asks then, so that the
    // manager has made it active before it sees the box go and has no focus
    // to hand on. The user clicking elsewhere leaves the box shown.
    if (event->type() == QEvent::WindowDeactivate && box_->isHidden()) {
        if (WindowActivation::programActive()) {
            activateOwner(window);
        }
        return false;
    }
    // A hide by the window system (the box minimised with its owner) is no
    // close.
    if (event->spontaneous()) {
        return false;
    }
    if (event->type() == QEvent::Show) {
        focusAtOpen_ = window->focusWidget();
    } else if (event->type() == QEvent::Hide) {
        giveFocusBack(window);
    }
    return false;
}

void FocusReturn::activateOwner(QWidget *window) {
    ActivationReclaim::watch(window);
    WindowActivation::releaseModalHold(box_);
    WindowActivation::takeFocusWithin(window);
    WindowActivation::request(window);
}

// Also when the box closed while the user was in another program: the
// control is there when the user comes back.
void FocusReturn::giveFocusBack(QWidget *window) {
    QWidget *focus = focusAtOpen_ ? focusAtOpen_.data() : window->focusWidget();
    if (focus != nullptr && focus->window() == window && focus->isEnabled()) {
        focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}
