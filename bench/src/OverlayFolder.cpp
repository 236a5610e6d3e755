/*
 * Builds a lower layer of files and folders, then forks a child that enters a mount namespace of
 * its own, mounts the overlay there and reports the outcome through one pipe. The child then waits
 * on a second pipe, which keeps its namespace alive until the destructor closes the other end. The
 * parent turns the report into either a path through the child's root or a refusal text.
 */
#include "OverlayFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the child did last before it failed; sent with its errno.
enum Step : int {
    // These values index kStepNames, so both must keep the same order. kMounted, the success
    // value, has the empty name.
    kMounted,
    kUnshare,
    kIdMaps,
    kPrivate,
    kTmpfs,
    kLayers,
    kOverlay,
};

const char *const kStepNames[] = {"",
                                  "unshare",
                                  "mapping the user namespace's ids",
                                  "making the mounts private",
                                  "mounting a tmpfs for the upper layer",
                                  "making the upper layer",
                                  "mounting the overlay"};

bool writeText(const char *path, const std::string &text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written =
        fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) {
        ::close(fd);
    }
    return written;
}

} // namespace

// The path `work` must be absolute, because the merged path is later appended directly to
// /proc/PID/root. The folders are made with plain mkdir, so an overlay folder left there from
// before is a refusal.
OverlayFolder::OverlayFolder(const std::string &work, int entries) {
    const std::string root = work + "/overlay";
    const std::string lower = root + "/lower";
    const std::string rw = root + "/rw";
    const std::string upper = rw + "/upper";
    const std::string workdir = rw + "/work";
    const std::string merged = root + "/merged";
    for (const std::string &folder : {root, lower, rw, merged}) {
        if (::mkdir(folder.c_str(), 0755) != 0) {
            refusal_ = "cannot make " + folder + ": " + std::strerror(errno);
            return;
        }
    }
    for (int i = 0; i < entries; ++i) {
        const std::string path = lower + "/entry-" + std::to_string(i);
        // Entries 0, 7, 14 and so on become folders, the rest empty files: 15 entries give 3
        // folders and 12 files.
        if (i % 7 == 0 ? ::mkdir(path.c_str(), 0755) != 0
                       : ::close(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) != 0) {
            refusal_ = "cannot make " + path + ": " + std::strerror(errno);
            return;
        }
    }
    // Everything the child needs is made before the fork: after it, the
    // child of a process of many threads makes system calls only.
    const bool asRoot = ::geteuid() == 0;
    // Maps id 0 inside the namespace to the present user outside, over a range of one id: for user
    // 1000 the text is "0 1000 1".
    const std::string uidMap = "0 " + std::to_string(::geteuid()) + " 1";
    const std::string gidMap = "0 " + std::to_string(::getegid()) + " 1";
    const std::string options = "lowerdir=" + lower + ",upperdir=" + upper + ",workdir=" + workdir;
    int report[2];
    int hold[2];
    if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) {
        refusal_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(report[0]);
        ::close(hold[1]);
        // Sends the failed step with the errno it left, so it must be called before another call
        // can change errno. It ends the child with _exit, which skips the exit handlers and stream
        // buffers copied from the parent.
        auto fail = [&](int step) {
            const int outcome[2] = {step, errno};
            (void)!::write(report[1], outcome, sizeof outcome);
            ::_exit(1);
        };
        // Without root, the new user namespace gives the child the capabilities that its mounts
        // need.
        if (::unshare(asRoot ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            fail(kUnshare);
        }
        // The kernel lets an unprivileged process write gid_map only after setgroups has been
        // denied, so this order matters.
        if (!asRoot && (!writeText("/proc/self/setgroups", "deny") ||
                        !writeText("/proc/self/uid_map", uidMap) ||
                        !writeText("/proc/self/gid_map", gidMap))) {
            fail(kIdMaps);
        }
        // Private mounts keep what follows from spreading back to the namespace the child came
        // from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            fail(kPrivate);
        }
        // The upper layer on a tmpfs: an overlay takes none on an overlay.
        if (::mount("tmpfs", rw.c_str(), "tmpfs", 0, "size=16m") != 0) {
            fail(kTmpfs);
        }
        // These two are made only now because the tmpfs would have hidden folders made earlier
        // under its mount point. An overlay needs its upper and work folders on the same file
        // system.
        if (::mkdir(upper.c_str(), 0755) != 0 || ::mkdir(workdir.c_str(), 0755) != 0) {
            fail(kLayers);
        }
        if (::mount("overlay", merged.c_str(), "overlay", 0, options.c_str()) != 0) {
            fail(kOverlay);
        }
        const int outcome[2] = {kMounted, 0};
        (void)!::write(report[1], outcome, sizeof outcome);
        char byte;
        // Blocks until the parent's end of the pipe closes, where read gives 0. That also happens
        // when the parent dies. The child closed its own copy of that end above; otherwise it
        // would wait for itself.
        while (::read(hold[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(hold[0]);
    hold_ = hold[1];
    if (child_ < 0) {
        refusal_ = std::string("fork: ") + std::strerror(errno);
        ::close(report[0]);
        return;
    }
    int outcome[2] = {kUnshare, 0};
    const ssize_t got = ::read(report[0], outcome, sizeof outcome);
    ::close(report[0]);
    // With the parent's write end closed, a child that dies before reporting makes the read give 0
    // instead of blocking.
    if (got != sizeof outcome) {
        refusal_ = "the namespace's process ended without a word";
    } else if (outcome[0] != kMounted) {
        refusal_ = std::string(kStepNames[outcome[0]]) + ": " + std::strerror(outcome[1]);
    } else {
        // For child 4321 and work /tmp/b this gives /proc/4321/root/tmp/b/overlay/merged. The path
        // is set before it is tested, so refusal() decides whether it can be used.
        merged_ = "/proc/" + std::to_string(child_) + "/root" + merged;
        struct stat st;
        if (::stat(merged_.c_str(), &st) != 0) {
            refusal_ = "the namespace's mounts cannot be reached through " + merged_ + ": " +
                       std::strerror(errno);
        }
    }
}

// The pipe must close before the wait: the child exits only once its read ends, so the other order
// would block forever.
OverlayFolder::~OverlayFolder() {
    if (hold_ >= 0) {
        ::close(hold_);
    }
    if (child_ > 0) {
        int status;
        ::waitpid(child_, &status, 0);
    }
}
