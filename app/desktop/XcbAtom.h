// An X11 atom by its name, asked of the server; XCB_ATOM_NONE when the
// server gives none.
#pragma once

#include <xcb/xcb.h>

namespace XcbAtom {

xcb_atom_t intern(xcb_connection_t *connection, const char *name);

} // namespace XcbAtom
