/*
 * Merges the inputs into one output with plain system calls and a 2048-byte stack buffer. The
 * output is opened and locked once; then each input is opened, compared with the output, copied
 * after its separator texts, and checked for changes by others before it is closed. The file
 * states taken at opening are carried through the copy as the base of that last check. The first
 * failure ends the merge, with both descriptors closed.
 */
#include "EngineSyscallLoop.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 2048;
constexpr char kOpeningRule[] = "\r\n------------------------------\r\n";
constexpr char kClosingRule[] = "\r\n------------------------------\r\n\r\n";

// Only a lock held by someone else counts as a refusal; a file system that cannot lock at all
// passes.
bool lockOrRefuse(int fd, int operation) {
    return flock(fd, operation | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool makeBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

int createOutput(const char *path) {
    // Without O_TRUNC here, an output that another holder has locked keeps its contents: ftruncate
    // comes only after the lock.
    const int fd =
        open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        return -1;
    }
    struct stat st;
    if (!lockOrRefuse(fd, LOCK_EX) || !makeBlocking(fd) || fstat(fd, &st) != 0 ||
        (S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

int openInput(const char *path, int output, struct stat &in, struct stat &out) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    // The order matters: the output's fstat also fills the state used later for the size check,
    // and an input that is the output itself is refused before anything is locked or read.
    const bool refused =
        fstat(fd, &in) != 0 || S_ISDIR(in.st_mode) ||
        (fstat(output, &out) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) ||
        !lockOrRefuse(fd, LOCK_SH) || (!S_ISREG(in.st_mode) && !makeBlocking(fd));
    if (refused) {
        close(fd);
        return -1;
    }
    return fd;
}

// Like the engine: a text that fits is staged in the buffer with its zero
// and written from there; a longer path is written from where it is.
bool writeStaged(int output, char *buffer, const char *text, std::size_t length) {
    const char *from = text;
    // The extra byte is for the zero, so the longest staged text has 2047 bytes; the zero is never
    // written out.
    if (length + 1 <= kBufferSize) {
        memcpy(buffer, text, length + 1);
        from = buffer;
    }
    return write(output, from, length) == static_cast<ssize_t>(length);
}

bool sameTime(const struct timespec &a, const struct timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Like the engine at the end of each copy: one fstat of the input and one of
// the output, compared with their states when the input was opened.
bool unchangedByOthers(int input, const struct stat &inAtOpen, off_t bytesRead, int output,
                       const struct stat &outAtStart, off_t bytesWritten) {
    struct stat now;
    // A regular file without allocated blocks may report a size that its reads do not match, so
    // the byte count is compared only when blocks exist.
    if (S_ISREG(inAtOpen.st_mode) &&
        (fstat(input, &now) != 0 || now.st_size != inAtOpen.st_size ||
         !sameTime(now.st_mtim, inAtOpen.st_mtim) || !sameTime(now.st_ctim, inAtOpen.st_ctim) ||
         (inAtOpen.st_blocks > 0 && bytesRead != inAtOpen.st_size))) {
        return false;
    }
    return !S_ISREG(outAtStart.st_mode) ||
           (fstat(output, &now) == 0 && now.st_size == outAtStart.st_size + bytesWritten);
}

} // namespace

std::string EngineSyscallLoop::name() const {
    return "same-syscalls loop mode " + std::to_string(mode_);
}

bool EngineSyscallLoop::merge(const std::vector<std::string> &inputs, const std::string &output) {
    const int out = createOutput(output.c_str());
    if (out < 0) {
        return false;
    }
    bool ok = true;
    for (const std::string &path : inputs) {
        struct stat inAtOpen;
        struct stat outAtStart {};
        const int in = openInput(path.c_str(), out, inAtOpen, outAtStart);
        if (in < 0) {
            ok = false;
            break;
        }
        char buffer[kBufferSize];
        off_t bytesRead = 0;
        off_t bytesWritten = 0;
        // Mode 1 writes 34 bytes, the path and then 36 bytes; mode 2 writes the 36 alone.
        if (mode_ == 1) {
            ok = writeStaged(out, buffer, kOpeningRule, sizeof kOpeningRule - 1) &&
                 writeStaged(out, buffer, path.c_str(), path.size());
            bytesWritten += static_cast<off_t>(sizeof kOpeningRule - 1 + path.size());
        }
        if (ok && (mode_ == 1 || mode_ == 2)) {
            ok = writeStaged(out, buffer, kClosingRule, sizeof kClosingRule - 1);
            bytesWritten += static_cast<off_t>(sizeof kClosingRule - 1);
        }
        // A failed read gives -1, which clears ok and so ends the loop; the byte counts are then
        // no longer used.
        for (ssize_t got; ok && (got = read(in, buffer, kBufferSize)) != 0;) {
            ok = got > 0 && write(out, buffer, static_cast<std::size_t>(got)) == got;
            bytesRead += got;
            bytesWritten += got;
        }
        ok = ok && unchangedByOthers(in, inAtOpen, bytesRead, out, outAtStart, bytesWritten);
        close(in);
        if (!ok) {
            break;
        }
    }
    close(out);
    return ok;
}
