/*
 * Joins files with bare system calls: the output is opened, locked and emptied once, then each
 * input is opened, preceded by its separator block, copied in chunks and checked against its state
 * at the open. The output's stat from its creation is handed to the opening of the inputs, which
 * refuses the output itself by it. The first failure ends the merge and leaves in the output what
 * was written so far.
 */
#include "MinimalSyscallLoop.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 2048;
constexpr char kOpeningRule[] = "\r\n------------------------------\r\n";
constexpr char kClosingRule[] = "\r\n------------------------------\r\n\r\n";

// Fails only when another open file holds a conflicting lock. Other errors of flock, as from a
// file system without locks, count as success.
bool lockOrRefuse(int fd, int operation) {
    return flock(fd, operation | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

int createOutput(const char *path, struct stat &st) {
    const int fd =
        open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        return -1;
    }
    // The lock comes before ftruncate, so that a file which another process has locked is refused
    // with its contents intact. The fstat must precede both S_ISREG tests, which read what it
    // filled in.
    if (!lockOrRefuse(fd, LOCK_EX) || fstat(fd, &st) != 0 ||
        (!S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, 0) != 0) ||
        (S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

int openInput(const char *path, const struct stat &out, struct stat &in) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    const bool refused = fstat(fd, &in) != 0 || S_ISDIR(in.st_mode) ||
                         (in.st_dev == out.st_dev && in.st_ino == out.st_ino) ||
                         !lockOrRefuse(fd, LOCK_SH) ||
                         (!S_ISREG(in.st_mode) && fcntl(fd, F_SETFL, 0) != 0);
    if (refused) {
        close(fd);
        return -1;
    }
    return fd;
}

// A short write counts as a failure; the rest is not retried.
bool writeAll(int output, const char *bytes, std::size_t length) {
    return write(output, bytes, length) == static_cast<ssize_t>(length);
}

bool sameTime(const struct timespec &a, const struct timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// An input without blocks is excused from the byte count, since files such as those in /proc
// report size 0 and still deliver bytes. Its size and times must still be the same as at the open.
bool inputUnchanged(int input, const struct stat &atOpen, off_t bytesRead) {
    struct stat now;
    return !S_ISREG(atOpen.st_mode) ||
           (fstat(input, &now) == 0 && now.st_size == atOpen.st_size &&
            sameTime(now.st_mtim, atOpen.st_mtim) && sameTime(now.st_ctim, atOpen.st_ctim) &&
            (atOpen.st_blocks == 0 || bytesRead == atOpen.st_size));
}

} // namespace

std::string MinimalSyscallLoop::name() const {
    return "fewest-syscalls loop mode " + std::to_string(mode_);
}

bool MinimalSyscallLoop::merge(const std::vector<std::string> &inputs, const std::string &output) {
    struct stat outStat;
    const int out = createOutput(output.c_str(), outStat);
    if (out < 0) {
        return false;
    }
    bool ok = true;
    const bool outputIsRegular = S_ISREG(outStat.st_mode);
    off_t outputSize = 0; // emptied when created; then as measured after each copy
    for (const std::string &path : inputs) {
        struct stat inStat;
        const int in = openInput(path.c_str(), outStat, inStat);
        if (in < 0) {
            ok = false;
            break;
        }
        off_t bytesRead = 0;
        off_t bytesWritten = 0;
        if (mode_ == 1) {
            // The sizeof of a rule includes its terminating zero, which must not reach the output,
            // hence the - 1 here and in the counts.
            ok = writeAll(out, kOpeningRule, sizeof kOpeningRule - 1) &&
                 writeAll(out, path.c_str(), path.size());
            bytesWritten += static_cast<off_t>(sizeof kOpeningRule - 1 + path.size());
        }
        if (ok && (mode_ == 1 || mode_ == 2)) {
            ok = writeAll(out, kClosingRule, sizeof kClosingRule - 1);
            bytesWritten += static_cast<off_t>(sizeof kClosingRule - 1);
        }
        char buffer[kBufferSize];
        // A read of 0 ends the loop with ok still true; a read of -1 clears ok before anything is
        // written.
        for (ssize_t got; ok && (got = read(in, buffer, kBufferSize)) != 0;) {
            ok = got > 0 && write(out, buffer, static_cast<std::size_t>(got)) == got;
            bytesRead += got;
            bytesWritten += got;
        }
        ok = ok && inputUnchanged(in, inStat, bytesRead);
        if (ok && outputIsRegular) {
            struct stat now;
            // Shows bytes that somebody else appended or cut: if the output held 5000 bytes after
            // the last copy and this one wrote 3000, it must now hold 8000.
            ok = fstat(out, &now) == 0 && now.st_size == outputSize + bytesWritten;
            outputSize = now.st_size;
        }
        close(in);
        if (!ok) {
            break;
        }
    }
    close(out);
    return ok;
}
