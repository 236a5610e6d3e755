/*
 * Waits in two stages, as an event filter on the widget and then on its native window, until that
 * is exposed. Both stages end in act(), which queues the action and then deletes the watcher.
 */
#include "window/FirstExposure.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

void FirstExposure::then(QWidget *window, std::function<void()> action) {
    new FirstExposure(window, std::move(action));
}

FirstExposure::FirstExposure(QWidget *window, std::function<void()> action)
    : QObject(window), window_(window), action_(std::move(action)) {
    // The native window exists from the first show on.
    window_->installEventFilter(this);
    watchNativeWindow();
}

void FirstExposure::watchNativeWindow() {
    QWindow *native = window_->windowHandle();
    // Called again at each Show: a native window already watched is left alone, a new one is taken
    // up.
    if (native == nullptr || native == nativeWindow_) {
        return;
    }
    nativeWindow_ = native;
    native->installEventFilter(this);
    // A window that is already exposed may send no further expose event, so act at once.
    if (native->isExposed()) {
        act();
    }
}

bool FirstExposure::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window_ && event->type() == QEvent::Show) {
        watchNativeWindow();
    } else if (watched == nativeWindow_ && event->type() == QEvent::Expose &&
               nativeWindow_->isExposed()) {
        act();
    }
    return false;
}

void FirstExposure::act() {
    // Both filters go first, so that a second expose cannot queue the action again.
    window_->removeEventFilter(this);
    if (nativeWindow_) {
        nativeWindow_->removeEventFilter(this);
    }
    // Not inside the expose: the action may run an event loop of its own.
    QTimer::singleShot(0, this, [this] {
        const std::function<void()> action = std::move(action_);
        action();
        deleteLater();
    });
}
