// A merged overlay folder of many entries, for the directory test on a file
// system whose folder sizes say nothing. The mounts live in a mount namespace
// of their own (a user namespace too when not root), held by a child process
// for the object's lifetime, and this process reaches them through the
// child's root (/proc/PID/root): a process of many threads cannot enter a
// namespace itself, and the mounts vanish with the child however the
// benchmark ends.
#pragma once

#include <string>
#include <sys/types.h>

class OverlayFolder {
public:
    // Makes the lower layer in `work` with `entries` entries named entry-N
    // (every seventh a folder) and mounts the overlay.
    OverlayFolder(const std::string &work, int entries);
    ~OverlayFolder();
    OverlayFolder(const OverlayFolder &) = delete;
    OverlayFolder &operator=(const OverlayFolder &) = delete;

    // Empty once mounted, else why the overlay could not be mounted.
    const std::string &refusal() const { return refusal_; }
    // The merged folder as this process reaches it.
    const std::string &merged() const { return merged_; }

private:
    std::string refusal_;
    std::string merged_;
    pid_t child_ = -1;
    int hold_ = -1; // the child lives until this end of its pipe closes
};
