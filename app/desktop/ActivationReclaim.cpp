#include "desktop/ActivationReclaim.h"

#include "desktop/WindowActivation.h"
#include "desktop/XcbAtom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <chrono>

namespace {

// Longer than any window manager takes to answer a closed box; short enough
// that a later change is the user's own doing.
constexpr std::chrono::seconds kWatchFor{1};
// Long enough for the manager to have handled the box's unmapping, and
// sooner than a user turns to another program once a box has closed.
constexpr std::chrono::milliseconds kLookAgainAfter{200};
// How soon, in the server's time, a manager makes another window active in
// its answer to the box's close. A user's click on another program comes
// later (0.13 s is quick), and is never overridden.
constexpr std::uint32_t kHandOverWithinMs = 50;

} // namespace

void ActivationReclaim::watch(QWidget *window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || window->windowHandle() == nullptr) {
        return;
    }
    xcb_connection_t *connection = x11->connection();
    const auto [activeWindow, clock] = XcbAtom::intern(
        connection, std::array<const char *, 2>{"_NET_ACTIVE_WINDOW", "_RAVELOX_CLOSE_TIME"});
    if (activeWindow == XCB_ATOM_NONE || clock == XCB_ATOM_NONE) {
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto *reclaim = new ActivationReclaim(window, root, activeWindow, clock);
    QCoreApplication::instance()->installNativeEventFilter(reclaim);
    // An empty append changes nothing, but its notice carries the server's
    // time of the close, ahead of the box's unmapping and of whatever the
    // manager does about it.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, reclaim->window_, clock, XCB_ATOM_INTEGER,
                        32, 0, nullptr);
    xcb_flush(connection);
    QTimer::singleShot(kLookAgainAfter, reclaim, [reclaim] { reclaim->askAgainIfLost(); });
    QTimer::singleShot(kWatchFor, reclaim, [reclaim] { reclaim->end(); });
}

ActivationReclaim::ActivationReclaim(QWidget *window, std::uint32_t root,
                                     std::uint32_t activeWindowAtom, std::uint32_t clockAtom)
    : QObject(window), window_(static_cast<std::uint32_t>(window->winId())), root_(root),
      activeWindowAtom_(activeWindowAtom), clockAtom_(clockAtom) {
    since_.start();
}

// Qt watches the root window's properties, so the manager's change of the
// active window passes through here.
bool ActivationReclaim::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (ended_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (change->window == window_ && change->atom == clockAtom_) {
        closedAt_ = change->time;
        return false;
    }
    if (change->window != root_ || change->atom != activeWindowAtom_) {
        return false;
    }
    // The next box of the program may be the one made active, and a manager
    // may grant the window's own request before it finishes the box's close;
    // a moment with no active window is passed over.
    const std::uint32_t active = WindowActivation::activeWindowId();
    if (active != XCB_NONE && !WindowActivation::isOwnWindow(active)) {
        anotherProgramActive(active, change->time);
    }
    return false;
}

// Only a change that answered the close itself is the manager's; one that
// came later followed the user's input, whatever the program stamps.
void ActivationReclaim::anotherProgramActive(std::uint32_t active, std::uint32_t changedAt) {
    const bool answeredTheClose =
        closedAt_ != XCB_CURRENT_TIME
            ? static_cast<std::uint32_t>(changedAt - closedAt_) <= kHandOverWithinMs
            : since_.elapsed() <= static_cast<qint64>(kHandOverWithinMs);
    if (answeredTheClose && !WindowActivation::usedSinceLastInput(active)) {
        ask();
    }
    end();
}

void ActivationReclaim::ask() {
    // A box that opened meanwhile keeps the keyboard until it closes.
    QWidget *modal = QApplication::activeModalWidget();
    WindowActivation::requestById(
        modal != nullptr ? static_cast<std::uint32_t>(modal->window()->winId()) : window_);
}

// The window's own request was not granted and no other program came
// forward: the manager is asked once more, with the same time.
void ActivationReclaim::askAgainIfLost() {
    const std::uint32_t active = WindowActivation::activeWindowId();
    if (ended_ || WindowActivation::isShownOwnWindow(active)) {
        return;
    }
    // Another program became active without a notice that says when: the
    // user may have turned to it, so it keeps the keyboard.
    if (active != XCB_NONE && !WindowActivation::isOwnWindow(active)) {
        end();
        return;
    }
    ask();
}

void ActivationReclaim::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    deleteLater();
}
