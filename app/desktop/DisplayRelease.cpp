#include "desktop/DisplayRelease.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace DisplayRelease {

namespace {

// The compositor's socket as the Wayland client library finds it.
std::string waylandSocketPath() {
    const char *display = std::getenv("WAYLAND_DISPLAY");
    const std::string name = display != nullptr && *display != '\0' ? display : "wayland-0";
    if (name.front() == '/') {
        return name;
    }
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr ? std::string(runtime) + "/" + name : std::string();
}

// The toolkit's connection to the compositor is the socket whose peer is
// the compositor's: cut, it makes the compositor drop every surface of the
// program, as the X server unmaps a client's windows.
void cutWaylandConnection() {
    const std::string path = waylandSocketPath();
    if (path.empty()) {
        return;
    }
    const int descriptors = static_cast<int>(sysconf(_SC_OPEN_MAX));
    for (int descriptor = 0; descriptor < descriptors && descriptor < 4096; ++descriptor) {
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &length) != 0 ||
            peer.sun_family != AF_UNIX) {
            continue;
        }
        const std::size_t pathLength = length - offsetof(sockaddr_un, sun_path);
        if (std::string(peer.sun_path, strnlen(peer.sun_path, pathLength)) == path) {
            ::shutdown(descriptor, SHUT_RDWR);
        }
    }
}

} // namespace

void takeWindowsOffScreen() {
    if (qGuiApp == nullptr) {
        return;
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        cutWaylandConnection();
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
