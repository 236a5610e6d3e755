// wm_ping WINDOW TIMEOUT_MS: pings a window as a window manager does
// (_NET_WM_PING) and waits for its answer on the root window. Prints the
// round trip in milliseconds. Exit status 0 answered, 1 no answer in time,
// 2 wrong arguments or no display.
#include "XcbDisplay.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

bool isAnswer(const xcb_generic_event_t *event, xcb_atom_t protocols, xcb_atom_t ping,
              uint32_t stamp, xcb_window_t window) {
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
    return message->type == protocols && message->data.data32[0] == ping &&
           message->data.data32[1] == stamp && message->data.data32[2] == window;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wm_ping WINDOW TIMEOUT_MS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::stoul(argv[1], nullptr, 0));
    const auto timeout = std::chrono::milliseconds(std::stol(argv[2]));
    const xcb_screen_t *screen = nullptr;
    xcb_connection_t *connection = XcbDisplay::connect("wm_ping", &screen);
    if (connection == nullptr) {
        return 2;
    }
    const xcb_window_t root = screen->root;
    // The answer goes to the root window, for the window manager (which
    // redirects its substructure) and for whoever listens to its structure
    // or its substructure: clients differ in the mask they send it with.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = XcbDisplay::atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = XcbDisplay::atom(connection, "_NET_WM_PING");
    const auto stamp = static_cast<uint32_t>(getpid());

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    const auto sent = std::chrono::steady_clock::now();
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    const auto deadline = sent + timeout;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool answered = isAnswer(event, protocols, ping, stamp, window);
            std::free(event);
            if (answered) {
                const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - sent);
                std::printf("%lld\n", static_cast<long long>(took.count()));
                xcb_disconnect(connection);
                return 0;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            return 1;
        }
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}
