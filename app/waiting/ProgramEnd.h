// Ending the program at once, as the exit button does (status 0), also
// while a worker thread is stuck in a system call: no destructor runs and no
// thread is joined; the system closes the files. The windows leave the
// screen first, since a thread asleep in the kernel keeps the process, and
// its connection to the display, until the kernel lets it go.
#pragma once

namespace ProgramEnd {

[[noreturn]] void now();

} // namespace ProgramEnd
