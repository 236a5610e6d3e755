// Asks the window manager to add or remove one of a mapped window's
// _NET_WM_STATE properties: a client message to the root window, which is
// how a window that the manager already manages asks it.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace NetWmState {

enum class Change : uint32_t { Remove = 0, Add = 1 };

// Queues the request; the caller flushes. Nothing happens when either atom
// is XCB_ATOM_NONE.
void request(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, Change change,
             xcb_atom_t netWmState, xcb_atom_t property);

} // namespace NetWmState
