/*
 * Counts the engine's file calls and makes a chosen one fail or act oddly. Each __wrap_ function
 * first asks next() whether this call has to misbehave, then fails with an errno or goes on to its
 * __real_ function; reads and writes that go on also record their sizes. Everything lives in one
 * shared State, which a test sets up with reset, then growBy if needed, then watch(true), and
 * queries afterwards.
 */
#include "FileCallFaults.h"

#include "Ravelox.h"

#include <QPair>

#include <errno.h>
#include <fcntl.h>
#include <iterator>
#include <stdarg.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

struct State {
    bool watching = false;
    FileCallFaults::Call call = FileCallFaults::Call::Open;
    int nth = 0;
    FileCallFaults::Misbehaviour how = FileCallFaults::Misbehaviour::None;
    int error = 0;
    bool fired = false;
    int firedDescriptor = -1;
    int readsBeforeFiring = 0;
    // Indexed by the value of Call, so kCalls has to list every enumerator for the array to be
    // long enough.
    int calls[std::size(FileCallFaults::kCalls)] = {};
    // Each watched call in order with its descriptor, -1 for an open.
    QList<QPair<FileCallFaults::Call, int>> descriptors;
    QList<int> readRequests;
    QList<int> writeRequests;
    qint64 bytesWritten = 0;
    QByteArray growthPath;
    QByteArray growth;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
State &state() {
    static State instance;
    return instance;
}

int failWith(int error) {
    errno = error;
    return -1;
}

} // namespace

void FileCallFaults::reset(Call call, int nth, Misbehaviour how, int error) {
    // Replaces the whole state: watching goes off and the growth is forgotten, so growBy and watch
    // have to come after reset.
    state() = State();
    state().call = call;
    state().nth = nth;
    state().how = how;
    state().error = error;
}

void FileCallFaults::watch(bool on) {
    state().watching = on;
}

void FileCallFaults::growBy(const QByteArray &path, const QByteArray &bytes) {
    state().growthPath = path;
    state().growth = bytes;
}

const QByteArray &FileCallFaults::growthPath() {
    return state().growthPath;
}

const QByteArray &FileCallFaults::growth() {
    return state().growth;
}

int FileCallFaults::calls(Call call) {
    return state().calls[static_cast<int>(call)];
}

// The system reuses descriptor numbers, so this counts the calls on every file that held fd while
// watching.
int FileCallFaults::callsOn(Call call, int fd) {
    return static_cast<int>(state().descriptors.count({call, fd}));
}

bool FileCallFaults::fired() {
    return state().fired;
}

int FileCallFaults::firedDescriptor() {
    return state().firedDescriptor;
}

int FileCallFaults::readsBeforeFiring() {
    return state().readsBeforeFiring;
}

QList<int> FileCallFaults::readRequests() {
    return state().readRequests;
}

QList<int> FileCallFaults::writeRequests() {
    return state().writeRequests;
}

qint64 FileCallFaults::bytesWritten() {
    return state().bytesWritten;
}

const char *FileCallFaults::name(Call call) {
    // In the order of Call, whose value is the index.
    static const char *const names[] = {"open", "flock", "fstat", "fcntl",  "ftruncate",
                                        "read", "write", "close", "fstatfs"};
    return names[static_cast<int>(call)];
}

// Counts the call even when it will not misbehave. With Write and nth 2, the first watched write
// gets None, the second gets the chosen misbehaviour and the third None again. With kEveryCall
// each one fires, and the fired details are those of the latest.
FileCallFaults::Misbehaviour FileCallFaults::next(Call call, int fd) {
    State &s = state();
    if (!s.watching) {
        return Misbehaviour::None;
    }
    int count = ++s.calls[static_cast<int>(call)];
    s.descriptors.append({call, fd});
    if (call != s.call || (count != s.nth && s.nth != kEveryCall) || s.how == Misbehaviour::None) {
        return Misbehaviour::None;
    }
    s.fired = true;
    s.firedDescriptor = fd;
    // A firing read is already in the counter and has to come off: if the third read fires, 3 - 1
    // gives the two made before it. For other calls the counter stands as it is.
    s.readsBeforeFiring = s.calls[static_cast<int>(Call::Read)] - (call == Call::Read ? 1 : 0);
    return s.how;
}

int FileCallFaults::error() {
    return state().error;
}

void FileCallFaults::recordRead(size_t count) {
    if (state().watching) {
        state().readRequests << static_cast<int>(count);
    }
}

void FileCallFaults::recordWrite(size_t count, ssize_t written) {
    if (state().watching) {
        state().writeRequests << static_cast<int>(count);
        // A failed write returns -1, which must not lower the total.
        state().bytesWritten += written > 0 ? written : 0;
    }
}

using Call = FileCallFaults::Call;
using Misbehaviour = FileCallFaults::Misbehaviour;

// The linker sends the engine's calls of these functions here, and the
// __real_ names to the C library.
extern "C" {

int __real_open(const char *path, int flags, ...);
int __real_flock(int fd, int operation);
int __real_fstat(int fd, struct stat *st);
int __real_fcntl(int fd, int command, ...);
int __real_ftruncate(int fd, off_t length);
ssize_t __real_read(int fd, void *buffer, size_t count);
ssize_t __real_write(int fd, const void *bytes, size_t count);
int __real_close(int fd);
int __real_fstatfs(int fd, struct statfs *fs);

int __wrap_open(const char *path, int flags, ...) {
    mode_t mode = 0;
    // O_TMPFILE shares a bit with O_DIRECTORY, so all its bits are compared; a plain nonzero test
    // would read a mode that an open of a directory never passed.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (FileCallFaults::next(Call::Open, -1) != Misbehaviour::None) {
        return failWith(FileCallFaults::error());
    }
    // Without a creating flag the mode is 0 here, and open ignores it.
    return __real_open(path, flags, mode);
}

int __wrap_flock(int fd, int operation) {
    if (FileCallFaults::next(Call::Flock, fd) != Misbehaviour::None) {
        return failWith(FileCallFaults::error());
    }
    return __real_flock(fd, operation);
}

int __wrap_fstat(int fd, struct stat *st) {
    if (FileCallFaults::next(Call::Fstat, fd) != Misbehaviour::None) {
        return failWith(FileCallFaults::error());
    }
    return __real_fstat(fd, st);
}

int __wrap_fstatfs(int fd, struct statfs *fs) {
    if (FileCallFaults::next(Call::Fstatfs, fd) != Misbehaviour::None) {
        return failWith(FileCallFaults::error());
    }
    return __real_fstatfs(fd, fs);
}

// Like the C library, takes the optional argument whether or not the
// command has one.
int __wrap_fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    // Taken as a pointer, wide enough for a struct's address as well as for an int.
    void *argument = va_arg(args, void *);
    va_end(args);
    if (FileCallFaults::next(Call::Fcntl, fd) != Misbehaviour::None) {
        return failWith(FileCallFaults::error());
    }
    return __real_fcntl(fd, command, argument);
}

int __wrap_ftruncate(int fd, off_t length) {
    if (FileCallFaults::next(Call::Ftruncate, fd) != Misbehaviour::None) {
        return failWith(FileCallFaults::error());
    }
    return __real_ftruncate(fd, length);
}

// Appends through the real calls, which nothing counts.
static void growInput() {
    // A separate descriptor with O_APPEND adds the bytes at the end and leaves the offset of the
    // engine's own descriptor where it was.
    const QByteArray &bytes = FileCallFaults::growth();
    const int fd =
        __real_open(FileCallFaults::growthPath().constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 ||
        __real_write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size()) {
        qFatal("cannot grow %s", FileCallFaults::growthPath().constData());
    }
    __real_close(fd);
}

ssize_t __wrap_read(int fd, void *buffer, size_t count) {
    switch (FileCallFaults::next(Call::Read, fd)) {
    case Misbehaviour::None:
        break;
    case Misbehaviour::Grow:
        // Appended before the real read, so this same read can already return the new bytes.
        growInput();
        break;
    case Misbehaviour::Interrupt:
        return failWith(EINTR);
    default:
        return failWith(FileCallFaults::error());
    }
    // Only reads that reach the system get here; a failed one is in calls() but not in
    // readRequests().
    FileCallFaults::recordRead(count);
    return __real_read(fd, buffer, count);
}

ssize_t __wrap_write(int fd, const void *bytes, size_t count) {
    switch (FileCallFaults::next(Call::Write, fd)) {
    case Misbehaviour::None:
        break;
    case Misbehaviour::Interrupt:
        return failWith(EINTR);
    case Misbehaviour::ShortWrite:
        // The smaller count is both passed on and recorded: a request for 4096 bytes becomes 2048,
        // and the caller sees a short but successful write.
        count /= 2;
        break;
    case Misbehaviour::Stop:
        // The flag is set before the bytes go out, and this write still goes through whole.
        myCFileStop();
        break;
    default:
        return failWith(FileCallFaults::error());
    }
    ssize_t written = __real_write(fd, bytes, count);
    FileCallFaults::recordWrite(count, written);
    return written;
}

// A failed close on Linux has still released the descriptor.
int __wrap_close(int fd) {
    // The real close runs in either case, or the descriptor would leak; errno is set after it, so
    // that the close cannot overwrite the chosen error.
    bool fails = FileCallFaults::next(Call::Close, fd) != Misbehaviour::None;
    int result = __real_close(fd);
    return fails ? failWith(FileCallFaults::error()) : result;
}

} // extern "C"
