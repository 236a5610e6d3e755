// Ending the program at once, as the exit button does (status 0), also
// while a worker thread is stuck in a system call: no destructor runs and no
// thread is joined; the system closes the files. The windows leave the
// screen first, since a thread asleep in the kernel keeps the process, and
// its connection to the display, until the kernel lets it go.
#pragma once

#include <functional>

namespace ProgramEnd {

[[noreturn]] void now();

// What End Ravelox and a close of the window during a wait do: now(), unless
// a test has put something else in its place.
void request();
// The test's stand-in for now(); an empty one puts now() back.
void replaceForTests(std::function<void()> instead);

} // namespace ProgramEnd
