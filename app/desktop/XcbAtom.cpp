#include "XcbAtom.h"

#include <cstdlib>
#include <cstring>

namespace XcbAtom {

xcb_atom_t intern(xcb_connection_t *connection, const char *name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace XcbAtom
