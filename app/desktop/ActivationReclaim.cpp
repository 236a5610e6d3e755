#include "ActivationReclaim.h"

#include "XcbAtom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// Longer than any window manager takes to answer a closed box; short enough
// that a later change is the user's own doing.
constexpr std::chrono::seconds kWatchFor{1};
// Long enough for the manager to have handled the box's unmapping.
constexpr std::chrono::milliseconds kLookAgainAfter{200};

} // namespace

void ActivationReclaim::watch(QWidget *window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || window->windowHandle() == nullptr) {
        return;
    }
    const xcb_atom_t activeWindow = XcbAtom::intern(x11->connection(), "_NET_ACTIVE_WINDOW");
    if (activeWindow == XCB_ATOM_NONE) {
        return;
    }
    auto *reclaim = new ActivationReclaim(window, x11->connection(), activeWindow);
    QCoreApplication::instance()->installNativeEventFilter(reclaim);
    QTimer::singleShot(kLookAgainAfter, reclaim, [reclaim] { reclaim->askAgainIfLost(); });
    QTimer::singleShot(kWatchFor, reclaim, [reclaim] { reclaim->end(); });
}

ActivationReclaim::ActivationReclaim(QWidget *window, void *connection,
                                     std::uint32_t activeWindowAtom)
    : QObject(window), connection_(connection), window_(static_cast<uint32_t>(window->winId())),
      activeWindowAtom_(activeWindowAtom) {
    auto *x = static_cast<xcb_connection_t *>(connection_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
}

// Qt watches the root window's properties, so the manager's change of the
// active window passes through here, stamped by the server.
bool ActivationReclaim::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (ended_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (change->window != root_ || change->atom != activeWindowAtom_) {
        return false;
    }
    // The next box of the program may be the one made active. A manager may
    // grant the window's own request first and only then finish the box's
    // close by handing the focus on, so the watch lasts its whole while; a
    // moment with no active window is passed over.
    const std::uint32_t active = activeWindow();
    if (active != XCB_NONE && !isOwnWindow(active)) {
        ask(change->time);
    }
    return false;
}

bool ActivationReclaim::isOwnWindow(std::uint32_t id) {
    const QWindowList windows = QGuiApplication::allWindows();
    return id != XCB_NONE && std::any_of(windows.begin(), windows.end(), [id](QWindow *window) {
               return window->handle() != nullptr && window->winId() == id;
           });
}

std::uint32_t ActivationReclaim::activeWindow() const {
    auto *connection = static_cast<xcb_connection_t *>(connection_);
    const auto cookie =
        xcb_get_property(connection, 0, root_, activeWindowAtom_, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::uint32_t active = XCB_NONE;
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        std::memcpy(&active, xcb_get_property_value(reply), sizeof active);
    }
    std::free(reply);
    return active;
}

void ActivationReclaim::ask(std::uint32_t time) {
    auto *connection = static_cast<xcb_connection_t *>(connection_);
    // A box that opened meanwhile keeps the keyboard until it closes.
    QWidget *modal = QApplication::activeModalWidget();
    const auto target = modal != nullptr ? static_cast<xcb_window_t>(modal->window()->winId())
                                         : static_cast<xcb_window_t>(window_);
    constexpr uint32_t kFromApplication = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = target;
    event.type = activeWindowAtom_;
    event.data.data32[0] = kFromApplication;
    event.data.data32[1] = time;
    xcb_send_event(connection, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

// Qt's own request was not granted and no hand-over came to stamp a new one:
// the request goes out with no time of its own, which the manager takes as
// now.
void ActivationReclaim::askAgainIfLost() {
    if (!ended_ && !isOwnWindow(activeWindow())) {
        ask(XCB_CURRENT_TIME);
    }
}

void ActivationReclaim::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    deleteLater();
}
