// Connects to the session bus on a thread of its own while the toolkit
// connects to the display. The window's first accessibility event starts the
// toolkit's bridge to assistive technology, which asks for that connection
// and waits for it on the way to the first frame: for the bus's answers, or,
// where no bus address is set, for the failed start of a bus. The bridge then
// finds the connection made (or refused), the same one it would have asked
// for: what a screen reader sees does not change. Made before anything else
// meets Qt, so that this thread stays Qt's main thread.
#pragma once

#include <thread>

class SessionBusPreload {
public:
    SessionBusPreload();
    ~SessionBusPreload();
    SessionBusPreload(const SessionBusPreload &) = delete;
    SessionBusPreload &operator=(const SessionBusPreload &) = delete;

private:
    std::thread connecting_;
};
