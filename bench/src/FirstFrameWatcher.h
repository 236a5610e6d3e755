// Sees, from outside, when a program's first window is mapped and first
// drawn on an X display: it follows the windows created on the root window
// and asks the DAMAGE extension to report the first drawing into each. The
// same watch serves every program alike.
#pragma once

#include <functional>
#include <string>

struct xcb_connection_t;

class FirstFrameWatcher {
public:
    explicit FirstFrameWatcher(const std::string &display);
    ~FirstFrameWatcher();
    FirstFrameWatcher(const FirstFrameWatcher &) = delete;
    FirstFrameWatcher &operator=(const FirstFrameWatcher &) = delete;

    bool usable() const { return usable_; }
    // Seconds on the clock of the frames' times.
    static double now();

    struct Frame {
        bool painted = false;
        double mappedAt = 0.0; // now() times
        double paintedAt = 0.0;
    };

    // Forgets the events of earlier programs; call just before starting one.
    void reset();
    // Waits for the first drawing into a new top-level window, for at most
    // timeoutSeconds and only while alive() holds.
    Frame waitForFirstFrame(double timeoutSeconds, const std::function<bool()> &alive);

private:
    xcb_connection_t *connection_ = nullptr;
    unsigned root_ = 0;
    int damageEvent_ = -1;
    bool usable_ = false;
};
