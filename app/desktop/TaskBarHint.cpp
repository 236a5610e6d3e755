#include "TaskBarHint.h"

#include "XcbAtom.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>

namespace TaskBarHint {

void keepOutOfTaskBar(QWidget *window) {
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t *connection = x11->connection();
    const auto [state, skipTaskBar] = XcbAtom::intern(
        connection, std::array<const char *, 2>{"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"});
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE) {
        return;
    }
    // A mapped window asks the window manager through the root window.
    constexpr uint32_t kAdd = 1;
    constexpr uint32_t kFromApplication = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window->winId());
    event.type = state;
    event.data.data32[0] = kAdd;
    event.data.data32[1] = skipTaskBar;
    event.data.data32[3] = kFromApplication;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

} // namespace TaskBarHint
