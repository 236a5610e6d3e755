// Which program holds the active window, and the request that makes one of
// this program's windows active. On X11 the window manager names the active
// window on the root window (_NET_ACTIVE_WINDOW) and takes requests there;
// each request carries the time of the user's last input to this program
// (UserInputTime), never a later time, so that a manager that prevents
// focus stealing refuses it once the user has turned to another program.
#pragma once

#include <cstdint>

class QWidget;

namespace WindowActivation {

enum class Holder { ThisProgram, AnotherProgram, Nobody };

// As the window manager names it now; where none does (or off X11), as the
// toolkit knows it. A hidden window of this program still counts as its own:
// a box that has just closed is named until the manager has seen it go.
Holder holder();
inline bool programActive() {
    return holder() == Holder::ThisProgram;
}

// Asks for `window` to become active. On X11 it is raised, and nothing is
// asked before the user's first input; elsewhere the toolkit's own request
// goes.
void request(QWidget *window);
// While a window of the program has the keyboard, moves it to `window`, a
// shown one, at once, as a client may among its own windows: the server
// makes the change before any later request of the program, such as the
// unmapping of the box that had it. Also stamped with the last input.
// Nothing off X11.
void takeFocusWithin(QWidget *window);
// Moves the keyboard to `window`, a shown one, from the window of the
// program that the manager made active at `madeActiveAt` (the server's time
// of that change): the focus at once, and the manager asked, both stamped
// with that time. Nothing off X11.
void handOver(QWidget *window, std::uint32_t madeActiveAt);
// Tells the manager that a modal box, about to go, holds its owner no
// longer, so that the owner may take the keyboard meanwhile (a manager
// hands a window's focus on to the modal box that it has).
void releaseModalHold(QWidget *box);

// The X11 parts, for a watch of the active window: the window that the
// manager names (XCB_NONE for none, or off X11), whether an X window is one
// of this program's, and a request for one, stamped with the last input.
std::uint32_t activeWindowId();
bool isOwnWindow(std::uint32_t id);
bool isShownOwnWindow(std::uint32_t id);
void requestById(std::uint32_t id);
// Whether the window's program stamps a user time (_NET_WM_USER_TIME, on
// the window or on the one that _NET_WM_USER_TIME_WINDOW names) later than
// the user's last input to this program: the user has turned to it since.
// A program that stamps none never counts.
bool usedSinceLastInput(std::uint32_t id);

} // namespace WindowActivation
