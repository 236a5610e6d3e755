// X11 atoms by their names, asked of the server; XCB_ATOM_NONE for a name
// the server gives none.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstddef>

namespace XcbAtom {

xcb_atom_t intern(xcb_connection_t *connection, const char *name);

// All of them in one round trip: every request goes out before the first
// reply is waited for.
template <std::size_t N>
std::array<xcb_atom_t, N> intern(xcb_connection_t *connection,
                                 const std::array<const char *, N> &names);

} // namespace XcbAtom
