/*
 * Gets atoms from the X server by sending requests through ask() and collecting their replies
 * through answer(). Nothing is cached, so each call costs at least one wait for the server.
 */
#include "desktop/XcbAtom.h"

#include <cstdlib>
#include <cstring>

namespace XcbAtom {
namespace {

xcb_intern_atom_cookie_t ask(xcb_connection_t *connection, const char *name) {
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

// Blocks until the reply is there. Xcb hands over the reply's memory, hence the free, which takes
// a null one too.
xcb_atom_t answer(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

xcb_atom_t intern(xcb_connection_t *connection, const char *name) {
    return answer(connection, ask(connection, name));
}

template <std::size_t N>
std::array<xcb_atom_t, N> intern(xcb_connection_t *connection,
                                 const std::array<const char *, N> &names) {
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i) {
        cookies[i] = ask(connection, names[i]);
    }
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        atoms[i] = answer(connection, cookies[i]);
    }
    return atoms;
}

// The template's body is visible here alone, so an array of another length needs its own line or
// fails to link.
template std::array<xcb_atom_t, 2> intern(xcb_connection_t *, const std::array<const char *, 2> &);
template std::array<xcb_atom_t, 3> intern(xcb_connection_t *, const std::array<const char *, 3> &);

} // namespace XcbAtom
