// File services on POSIX systems. Sharing rules come from advisory flock()
// locks: exclusive on the output, shared on an input, never waited for.
#include "FileServices.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravelox {
namespace {

// A file system without lock support must not make merging impossible;
// only a lock that someone else holds is a refusal.
bool lockOrRefuse(int fd, int operation) {
    if (flock(fd, operation | LOCK_NB) == 0) {
        return true;
    }
    return errno != EWOULDBLOCK;
}

// Files are opened non-blocking so that a FIFO cannot stall the open; the
// reads and writes that follow are ordinary blocking ones. Regular files
// ignore the flag, so an input that is one keeps it and saves two calls.
bool makeBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

bool sameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

FileTime timeOf(const struct timespec &time) {
    return {static_cast<int64_t>(time.tv_sec), static_cast<int64_t>(time.tv_nsec)};
}

// A file that occupies no blocks has no storage behind its size: the kernel's
// own files report one they do not deliver.
FileState stateFrom(const struct stat &st) {
    FileState state;
    state.regular = S_ISREG(st.st_mode);
    state.sizeIsContent = st.st_blocks > 0;
    state.size = static_cast<int64_t>(st.st_size);
    state.modified = timeOf(st.st_mtim);
    state.changed = timeOf(st.st_ctim);
    return state;
}

} // namespace

bool createOutput(const char *path, bool replace, FileHandle *output) {
    // No O_TRUNC: an existing file is emptied only after the lock is ours.
    // Every write lands at the file's current end, so that another program
    // that truncates or appends to it shows in its size instead of leaving a
    // hole or being overwritten.
    int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (!replace) {
        flags |= O_EXCL;
    }
    int fd = open(path, flags, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    if (!lockOrRefuse(fd, LOCK_EX) || !makeBlocking(fd) || fstat(fd, &st) != 0 ||
        (replace && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)) {
        close(fd);
        return false;
    }
    *output = fd;
    return true;
}

bool openInput(const char *path, FileHandle output, FileHandle *input, FileState *inputState,
               FileState *outputState) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat in;
    struct stat out;
    bool outKnown = false;
    bool refused = fstat(fd, &in) != 0 || S_ISDIR(in.st_mode);
    if (!refused) {
        outKnown = fstat(static_cast<int>(output), &out) == 0;
        refused = (outKnown && sameFile(in, out)) || !lockOrRefuse(fd, LOCK_SH) ||
                  (!S_ISREG(in.st_mode) && !makeBlocking(fd));
    }
    if (refused) {
        close(fd);
        return false;
    }
    *input = fd;
    *inputState = stateFrom(in);
    *outputState = outKnown ? stateFrom(out) : FileState();
    return true;
}

bool stateOf(FileHandle file, FileState *state) {
    struct stat st;
    if (fstat(static_cast<int>(file), &st) != 0) {
        return false;
    }
    *state = stateFrom(st);
    return true;
}

intptr_t readChunk(FileHandle input, void *buffer, size_t count) {
    for (;;) {
        ssize_t n = read(static_cast<int>(input), buffer, count);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

intptr_t writeBytes(FileHandle output, const void *bytes, size_t count) {
    for (;;) {
        ssize_t n = write(static_cast<int>(output), bytes, count);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

void closeFile(FileHandle file) {
    close(static_cast<int>(file));
}

} // namespace ravelox
