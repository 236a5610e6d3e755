/*
 * Watches an X display through its own connection and records when a new window is mapped and when
 * something is first drawn in it. The constructor negotiates DAMAGE and subscribes to the root
 * window's children; only when all of that succeeds does the watcher become usable. A caller then
 * empties the event queue with reset(), starts a program and waits. Times are taken when an event
 * is read here, on the steady clock.
 */
#include "FirstFrameWatcher.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

double FirstFrameWatcher::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FirstFrameWatcher::FirstFrameWatcher(const std::string &display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        return;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        return;
    }
    // Extension events have no fixed number; the server assigns a base at run time.
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE expects a client to agree on a version before its other requests.
    xcb_damage_query_version_reply_t *version = xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, 1, 1), nullptr);
    if (version == nullptr) {
        return;
    }
    std::free(version);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Waiting for any reply proves that the server has handled the event mask before it, so no
    // window created from now on is missed.
    xcb_get_input_focus_reply_t *sync =
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    std::free(sync);
    usable_ = true;
}

FirstFrameWatcher::~FirstFrameWatcher() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void FirstFrameWatcher::reset() {
    if (!usable_) {
        return;
    }
    // The round trip brings in the events that the server had already sent, so that the loop below
    // can drop them.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
        std::free(event);
    }
}

FirstFrameWatcher::Frame FirstFrameWatcher::waitForFirstFrame(double timeoutSeconds,
                                                              const std::function<bool()> &alive) {
    Frame frame;
    if (!usable_) {
        return frame;
    }
    const double deadline = now() + timeoutSeconds;
    struct pollfd waiting {
        xcb_get_file_descriptor(connection_), POLLIN, 0
    };
    while (now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            // The top bit marks events sent by another client and is not part of the type.
            const int type = event->response_type & 0x7f;
            const double at = now();
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (created->parent == root_) {
                    xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    // Without the flush the request could stay in the output buffer, and the
                    // drawing would go unreported.
                    xcb_flush(connection_);
                }
            } else if (type == XCB_MAP_NOTIFY && frame.mappedAt == 0.0) {
                frame.mappedAt = at;
            } else if (type == damageEvent_) {
                frame.painted = true;
                frame.paintedAt = at;
            }
            std::free(event);
            if (frame.painted) {
                return frame;
            }
        }
        if (xcb_connection_has_error(connection_) != 0 || !alive()) {
            return frame;
        }
        // The short timeout lets the deadline and alive() be checked even when no event arrives.
        poll(&waiting, 1, 5);
    }
    return frame;
}
