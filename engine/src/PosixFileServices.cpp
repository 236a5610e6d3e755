// File services on POSIX systems. Sharing rules come from advisory flock()
// locks: exclusive on the output, shared on an input, never waited for.
#include "FileServices.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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

// Files are opened non-blocking so that no device can stall the open; the
// reads and writes that follow are ordinary blocking ones. Regular files
// ignore the flag, so one keeps it and saves two calls.
bool makeBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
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
    state.device = static_cast<uint64_t>(st.st_dev);
    state.inode = static_cast<uint64_t>(st.st_ino);
    state.links = static_cast<uint64_t>(st.st_nlink);
    return state;
}

// File systems whose files make up their contents when read, so that a file
// that occupies no blocks may well deliver bytes: the kernel's own (proc,
// sysfs, debugfs, tracefs, securityfs, configfs, cgroup, cgroup2, bpf,
// pstore, efivarfs) and FUSE, whose servers may do the same.
bool fileSystemMakesUpContents(int fd) {
    static constexpr uint32_t kTypes[] = {
        0x00009fa0, 0x62656572, 0x64626720, 0x74726163, 0x73636673, 0x62656570, 0x0027e0eb,
        0x63677270, 0xcafe4a11, 0x6165676c, 0xde5e81e4, 0x65735546, 0x65735543};
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0) {
        return false;
    }
    for (uint32_t type : kTypes) {
        if (static_cast<uint32_t>(fs.f_type) == type) {
            return true;
        }
    }
    return false;
}

bool sameFile(const FileState &a, const FileState &b) {
    return a.device == b.device && a.inode == b.inode;
}

// Every write lands at the file's current end, so that another program that
// truncates or appends to it shows in its size instead of leaving a hole or
// being overwritten. No O_TRUNC: an existing file is emptied only after the
// lock is ours.
constexpr int kOutputFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// A FIFO that no program reads refuses a non-blocking open for writing. Like
// any writer of a FIFO, the engine then waits in the open for its reader;
// only a FIFO gets such an open, since a blocking open of a terminal would
// wait for its carrier instead.
int openFifoForWriting(const char *path) {
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        errno = ENXIO;
        return -1;
    }
    for (;;) {
        int fd = open(path, kOutputFlags & ~O_NONBLOCK);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

// A FIFO opened for reading before any program opened it for writing reads
// as empty at once. Like cat, the engine waits instead: until a writer has
// written, or has come and gone (poll reports neither before a writer came).
bool waitForWriter(int fd) {
    struct pollfd ready = {fd, POLLIN, 0};
    for (;;) {
        int n = poll(&ready, 1, -1);
        if (n > 0) {
            return true;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Tries to make a new file first, which needs no emptying: emptying a file
// costs a flush of everything written to it at its close on some file
// systems. Only when a file of that name exists, and replace allows it, is
// that file opened; existed then says it has to be emptied. Nothing is
// judged by a size of 0, which a network file system may report stale.
int openOutput(const char *path, bool replace, bool *existed) {
    int fd = open(path, kOutputFlags | O_CREAT | O_EXCL, 0666);
    *existed = fd < 0 && errno == EEXIST;
    if (fd >= 0 || !*existed || !replace) {
        return fd;
    }
    fd = open(path, kOutputFlags | O_CREAT, 0666);
    return fd < 0 && errno == ENXIO ? openFifoForWriting(path) : fd;
}

} // namespace

bool createOutput(const char *path, bool replace, FileHandle *output, FileState *outputState) {
    bool existed = false;
    int fd = openOutput(path, replace, &existed);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    if (!lockOrRefuse(fd, LOCK_EX) || fstat(fd, &st) != 0 ||
        (!S_ISREG(st.st_mode) && !makeBlocking(fd)) ||
        (existed && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)) {
        close(fd);
        return false;
    }
    *output = fd;
    *outputState = stateFrom(st);
    if (outputState->regular) {
        outputState->size = 0;
    }
    return true;
}

bool openInput(const char *path, const FileState &output, FileHandle *input,
               FileState *inputState) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st;
    bool refused = fstat(fd, &st) != 0 || S_ISDIR(st.st_mode);
    FileState state;
    if (!refused) {
        state = stateFrom(st);
        refused = sameFile(state, output) || !lockOrRefuse(fd, LOCK_SH) ||
                  (S_ISFIFO(st.st_mode) && !waitForWriter(fd)) ||
                  (!S_ISREG(st.st_mode) && !makeBlocking(fd));
    }
    if (refused) {
        close(fd);
        return false;
    }
    *input = fd;
    *inputState = state;
    return true;
}

// An empty file occupies no blocks either, and an empty input that another
// name of the output leads to grows with every separator the copy writes;
// only where files make up their contents is a file without blocks left
// unbounded.
bool makesUpContents(FileHandle input) {
    return fileSystemMakesUpContents(static_cast<int>(input));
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

// Never retried: Linux releases the descriptor even when close fails or is
// interrupted, and the number may already belong to another file.
bool closeFile(FileHandle file) {
    return close(static_cast<int>(file)) == 0;
}

} // namespace ravelox
