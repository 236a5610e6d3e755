/*
 * Looks up the atoms and the first screen's root, then has NetWmState::request add the
 * skip-task-bar state. That call drops the request when either atom is XCB_ATOM_NONE.
 */
#include "desktop/TaskBarHint.h"

#include "desktop/NetWmState.h"
#include "desktop/XcbAtom.h"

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
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    NetWmState::request(connection, root, static_cast<xcb_window_t>(window->winId()),
                        NetWmState::Change::Add, state, skipTaskBar);
    // The request is only queued until here; without the flush it could wait in xcb's buffer.
    xcb_flush(connection);
}

} // namespace TaskBarHint
