// Loads fontconfig's configuration (its XML files and font caches) on a
// thread of its own while the toolkit connects to the display and builds the
// window: the first text the window lays out would otherwise load it then,
// on the way to the first frame. The toolkit's own call later finds it
// loaded. Wait before anything may ask fontconfig: two first loads at once
// would each read everything.
#pragma once

#include <thread>

class FontConfigPreload {
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload &) = delete;
    FontConfigPreload &operator=(const FontConfigPreload &) = delete;

    void wait();

private:
    std::thread loading_;
};
