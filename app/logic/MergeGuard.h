// Whether the merge command is under way, and what follows from it. The
// engine's calls may let other events in while they run (the window stays
// alive during a long merge): every event's handler, FormMain's and the
// window's own ways in that open a dialog first, runs through here and does
// nothing then, so that each event is still handled to its end before the
// next. The drop handler runs under it as well: its directory tests may wait
// for the file system with the window alive.
#pragma once

#include <utility>

class MergeGuard {
public:
    bool running() const { return running_; }

    // Runs the event's handler unless a merge is running; tells whether it
    // ran.
    template <typename Handler> bool unlessRunning(Handler &&handler) const {
        if (running_) {
            return false;
        }
        std::forward<Handler>(handler)();
        return true;
    }

    // Runs `merge` as the merge under way, unless one already is; tells
    // whether it ran.
    template <typename Merge> bool run(Merge &&merge) {
        if (running_) {
            return false;
        }
        const Running scope(running_);
        std::forward<Merge>(merge)();
        return true;
    }

private:
    // Up for as long as the merge runs, however it leaves.
    class Running {
    public:
        explicit Running(bool &flag) : flag_(flag) { flag_ = true; }
        ~Running() { flag_ = false; }
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        bool &flag_;
    };

    bool running_ = false;
};
