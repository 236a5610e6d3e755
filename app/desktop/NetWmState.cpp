/*
 * Builds one zeroed client message for the named window and sends it to the root with the two
 * substructure masks, which is where a window manager listens.
 */
#include "desktop/NetWmState.h"

namespace NetWmState {

void request(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, Change change,
             xcb_atom_t netWmState, xcb_atom_t property) {
    if (netWmState == XCB_ATOM_NONE || property == XCB_ATOM_NONE) {
        return;
    }
    constexpr uint32_t kFromApplication = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = netWmState;
    // Add goes out as 1 and Remove as 0. Slot 2, for a second property, stays zero.
    event.data.data32[0] = static_cast<uint32_t>(change);
    event.data.data32[1] = property;
    event.data.data32[3] = kFromApplication;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

} // namespace NetWmState
