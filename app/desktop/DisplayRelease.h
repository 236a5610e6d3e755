// Takes the program's windows off the screen at once, for an end that
// cannot wait: a worker thread asleep in the kernel (a dead mount) keeps the
// process, and with it its connection to the display, alive after _Exit,
// and the windows would stay on the screen, frozen, until the kernel lets
// the thread go. The connection is cut under Qt's feet and never closed: Qt's
// reader thread still uses it, and freeing it there would be a use after
// free. After this call the program must end without touching Qt again.
// On X11 the windows are unmapped and the connection to the server is cut;
// on Wayland the connection to the compositor is cut.
#pragma once

namespace DisplayRelease {

void takeWindowsOffScreen();

} // namespace DisplayRelease
