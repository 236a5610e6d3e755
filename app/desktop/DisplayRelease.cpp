#include "desktop/DisplayRelease.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <sys/socket.h>
#include <xcb/xcb.h>

namespace DisplayRelease {

void takeWindowsOffScreen() {
    if (qGuiApp == nullptr) {
        return;
    }
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t *connection = x11->connection();
    // Unmapped first, so that they go even if the server were slow to see
    // the connection end; only windows that exist on the server.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->handle() != nullptr) {
            xcb_unmap_window(connection, static_cast<xcb_window_t>(window->winId()));
        }
    }
    xcb_flush(connection);
    // The server then frees everything of this client, whatever threads of
    // the process are left.
    ::shutdown(xcb_get_file_descriptor(connection), SHUT_RDWR);
}

} // namespace DisplayRelease
