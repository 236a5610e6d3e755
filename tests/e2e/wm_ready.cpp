// wm_ready TIMEOUT_MS: waits until the window manager handles requests in
// its event loop. It asks for the frame extents of an unmapped window of its
// own (_NET_REQUEST_FRAME_EXTENTS), again every 100 ms, until the window
// manager sets them. Exit status 0 answered, 1 no answer in time, 2 wrong
// arguments or no display.
//
// A window manager announces itself (_NET_SUPPORTING_WM_CHECK) before it has
// finished starting. Openbox 3.6 takes the events that came in meanwhile
// into a queue of its own, and its event loop then sleeps until one more
// event arrives: a window mapped in that moment stays unmapped. Each request
// sent again is such an event, and the first answer means the loop runs.
#include "XcbDisplay.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

namespace {

bool isAnswer(const xcb_generic_event_t *event, xcb_window_t window, xcb_atom_t extents) {
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    return change->window == window && change->atom == extents &&
           change->state == XCB_PROPERTY_NEW_VALUE;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wm_ready TIMEOUT_MS\n");
        return 2;
    }
    const auto timeout = std::chrono::milliseconds(std::stol(argv[1]));
    const xcb_screen_t *screen = nullptr;
    xcb_connection_t *connection = XcbDisplay::connect("wm_ready", &screen);
    if (connection == nullptr) {
        return 2;
    }
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t request = XcbDisplay::atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = XcbDisplay::atom(connection, "_NET_FRAME_EXTENTS");

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto interval = std::chrono::milliseconds(100);
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(connection);
        const auto resend = std::chrono::steady_clock::now() + interval;
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                const bool answered = isAnswer(event, window, extents);
                std::free(event);
                if (answered) {
                    xcb_disconnect(connection);
                    return 0;
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline || xcb_connection_has_error(connection) != 0) {
                xcb_disconnect(connection);
                return 1;
            }
            if (now >= resend) {
                break;
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::min(resend, deadline) - now);
            poll(&fd, 1, static_cast<int>(wait.count()) + 1);
        }
    }
}
