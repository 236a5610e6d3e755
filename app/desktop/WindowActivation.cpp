/*
 * Reads which window the X11 manager names as active, and asks it to activate one of the program's
 * own. The functions share the connection, root and atoms that x11() caches, and property reads
 * wait for the server's reply. request and requestById stamp with the last user input, handOver
 * with the time its caller gives, and a zero stamp sends nothing. Off X11, request falls back to
 * the toolkit while the message senders do nothing.
 */
#include "desktop/WindowActivation.h"

#include "desktop/NetWmState.h"
#include "desktop/UserInputTime.h"
#include "desktop/XcbAtom.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace WindowActivation {

namespace {

struct X11 {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t activeWindow = XCB_ATOM_NONE;
    xcb_atom_t userTime = XCB_ATOM_NONE;
    xcb_atom_t userTimeWindow = XCB_ATOM_NONE;
};

// Asked of the server once; an empty one off X11.
const X11 &x11() {
    // The first call fixes the result for the whole process, an empty one included, so it must
    // come after the application exists.
    static const X11 context = [] {
        X11 found;
        auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (native == nullptr || native->connection() == nullptr) {
            return found;
        }
        found.connection = native->connection();
        found.root = xcb_setup_roots_iterator(xcb_get_setup(found.connection)).data->root;
        const auto atoms = XcbAtom::intern(
            found.connection, std::array<const char *, 3>{"_NET_ACTIVE_WINDOW", "_NET_WM_USER_TIME",
                                                          "_NET_WM_USER_TIME_WINDOW"});
        found.activeWindow = atoms[0];
        found.userTime = atoms[1];
        found.userTimeWindow = atoms[2];
        return found;
    }();
    return context;
}

// One 32-bit value of a window's property, when it has one.
bool propertyValue(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                   std::uint32_t &value) {
    const X11 &x = x11();
    if (x.connection == nullptr || property == XCB_ATOM_NONE) {
        return false;
    }
    // Offset and length count 32-bit units, so at most four bytes return. A missing property or
    // one of another type comes back without a value and fails the test below, leaving the
    // caller's value untouched.
    const auto cookie = xcb_get_property(x.connection, 0, window, property, type, 0, 1);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(x.connection, cookie, nullptr);
    const bool found =
        reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4;
    if (found) {
        std::memcpy(&value, xcb_get_property_value(reply), sizeof value);
    }
    std::free(reply);
    return found;
}

// Whether the manager names an active window at all: a root window without
// the property (no manager, or one without the hint) names none.
bool namedActiveWindow(std::uint32_t &id) {
    id = XCB_NONE;
    return propertyValue(x11().root, x11().activeWindow, XCB_ATOM_WINDOW, id);
}

// With shownOnly a hidden window does not count, so a box already hidden but still named as active
// is not taken for a shown one.
bool anyOwnWindow(std::uint32_t id, bool shownOnly) {
    const QWindowList windows = QGuiApplication::allWindows();
    return id != XCB_NONE && std::any_of(windows.begin(), windows.end(), [=](QWindow *window) {
               // The handle is tested first because winId() would create a native window for a
               // QWindow that has none.
               return window->handle() != nullptr && window->winId() == id &&
                      (!shownOnly || window->isVisible());
           });
}

void sendRequest(std::uint32_t id, std::uint32_t time) {
    const X11 &x = x11();
    if (x.connection == nullptr || x.activeWindow == XCB_ATOM_NONE || time == XCB_CURRENT_TIME) {
        return;
    }
    constexpr std::uint32_t kFromApplication = 1;
    const QWindow *focus = QGuiApplication::focusWindow();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = x.activeWindow;
    event.data.data32[0] = kFromApplication;
    event.data.data32[1] = time;
    // The requester's own active window, when it has one.
    event.data.data32[2] = focus != nullptr ? static_cast<std::uint32_t>(focus->winId()) : 0;
    xcb_send_event(x.connection, 0, x.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(x.connection);
}

// Moves the X input focus directly, without the manager. The server ignores a stamp older than its
// last focus change, so a late call cannot undo a newer one.
void setFocus(QWidget *window, std::uint32_t time) {
    const X11 &x = x11();
    if (x.connection == nullptr || time == XCB_CURRENT_TIME) {
        return;
    }
    xcb_set_input_focus(x.connection, XCB_INPUT_FOCUS_PARENT,
                        static_cast<xcb_window_t>(window->winId()), time);
    xcb_flush(x.connection);
}

} // namespace

// Without the property the toolkit's focus window decides between ThisProgram and Nobody; with it,
// an id that matches none of the program's windows means AnotherProgram.
Holder holder() {
    std::uint32_t id = XCB_NONE;
    if (!namedActiveWindow(id)) {
        return QGuiApplication::focusWindow() != nullptr ? Holder::ThisProgram : Holder::Nobody;
    }
    if (id == XCB_NONE) {
        return Holder::Nobody;
    }
    return isOwnWindow(id) ? Holder::ThisProgram : Holder::AnotherProgram;
}

void request(QWidget *window) {
    if (x11().connection == nullptr) {
        window->activateWindow();
        return;
    }
    // The toolkit's own request is stamped with the last server time it
    // has seen, which may be later than a click on another program.
    if (UserInputTime::last() == XCB_CURRENT_TIME) {
        return;
    }
    window->raise();
    requestById(static_cast<std::uint32_t>(window->winId()));
}

void takeFocusWithin(QWidget *window) {
    setFocus(window, UserInputTime::last());
}

// The focus change and the request carry the same stamp; a zero one leaves only the raise.
void handOver(QWidget *window, std::uint32_t madeActiveAt) {
    if (x11().connection == nullptr) {
        return;
    }
    window->raise();
    setFocus(window, madeActiveAt);
    sendRequest(static_cast<std::uint32_t>(window->winId()), madeActiveAt);
}

// Only queues the message. In FocusReturn::activateOwner it precedes the focus change and the
// owner's request on the same connection, and their flush carries it along.
void releaseModalHold(QWidget *box) {
    const X11 &x = x11();
    if (x.connection == nullptr) {
        return;
    }
    const auto [state, modal] = XcbAtom::intern(
        x.connection, std::array<const char *, 2>{"_NET_WM_STATE", "_NET_WM_STATE_MODAL"});
    NetWmState::request(x.connection, x.root, static_cast<xcb_window_t>(box->winId()),
                        NetWmState::Change::Remove, state, modal);
}

// XCB_NONE stands both for a property that could not be read and for one that names no window.
std::uint32_t activeWindowId() {
    std::uint32_t id = XCB_NONE;
    namedActiveWindow(id);
    return id;
}

bool isOwnWindow(std::uint32_t id) {
    return anyOwnWindow(id, false);
}

bool isShownOwnWindow(std::uint32_t id) {
    return anyOwnWindow(id, true);
}

bool usedSinceLastInput(std::uint32_t id) {
    const X11 &x = x11();
    std::uint32_t timeWindow = id;
    // A program may keep its user time on a separate window, named by this property. A stored
    // XCB_NONE would overwrite timeWindow, hence the reset to id.
    if (!propertyValue(id, x.userTimeWindow, XCB_ATOM_WINDOW, timeWindow) ||
        timeWindow == XCB_NONE) {
        timeWindow = id;
    }
    // A missing or zero user time counts as not used. The signed difference survives the wrap:
    // with a last input at 4294967290 and a user time of 10 it is 16, so later; equal times give 0
    // and false.
    std::uint32_t time = 0;
    if (!propertyValue(timeWindow, x.userTime, XCB_ATOM_CARDINAL, time) || time == 0) {
        return false;
    }
    // Server times wrap around after 49 days.
    return static_cast<std::int32_t>(time - UserInputTime::last()) > 0;
}

// Unlike request, this neither raises the window nor falls back to the toolkit.
void requestById(std::uint32_t id) {
    sendRequest(id, UserInputTime::last());
}

} // namespace WindowActivation
