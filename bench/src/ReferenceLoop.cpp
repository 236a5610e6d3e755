#include "ReferenceLoop.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 2048;
constexpr char kOpeningRule[] = "\r\n------------------------------\r\n";
constexpr char kClosingRule[] = "\r\n------------------------------\r\n\r\n";
constexpr int kOutputFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr int kInputFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// As the engine: a file system without locks must not stop the merge.
bool lockOrRefuse(int fd, int operation) {
    return flock(fd, operation | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool sameTime(const struct timespec &a, const struct timespec &b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

struct ReferenceLoop::Output {
    int fd = -1;
    struct stat atOpen {};
    off_t size = 0; // carried from one copy's end to the next
};

std::string ReferenceLoop::name() const {
    return std::string(loopName(kind_)) + " mode " + std::to_string(mode_);
}

bool ReferenceLoop::makeBlocking(int fd, bool alwaysTwoCalls, int knownFlags) const {
    if (alwaysTwoCalls) {
        const int flags = fcntl(fd, F_GETFL);
        return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
    }
    return fcntl(fd, F_SETFL, knownFlags & ~O_NONBLOCK) != -1;
}

bool ReferenceLoop::openOutput(const char *path, Output &out) const {
    if (has(LoopRule::PlainOutput)) {
        out.fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return out.fd >= 0;
    }
    bool existed = false;
    out.fd = open(path, kOutputFlags | O_CREAT | O_EXCL, 0666);
    if (out.fd < 0 && errno == EEXIST) {
        existed = true;
        out.fd = open(path, kOutputFlags);
    }
    if (out.fd < 0) {
        return false;
    }
    bool ok = lockOrRefuse(out.fd, LOCK_EX);
    if (ok && has(LoopRule::OutputBlockingAlways)) {
        ok = makeBlocking(out.fd, true, kOutputFlags);
    }
    ok = ok && fstat(out.fd, &out.atOpen) == 0;
    const bool regular = ok && S_ISREG(out.atOpen.st_mode);
    if (ok && !regular && has(LoopRule::OutputBlockingIfNeeded)) {
        ok = makeBlocking(out.fd, false, kOutputFlags);
    }
    if (ok && regular && existed) {
        ok = ftruncate(out.fd, 0) == 0;
    }
    if (!ok) {
        close(out.fd);
        out.fd = -1;
    }
    return ok;
}

int ReferenceLoop::openInput(const char *path, const Output &out, struct stat &in) const {
    if (has(LoopRule::PlainInput)) {
        return open(path, O_RDONLY | O_CLOEXEC);
    }
    const int fd = open(path, kInputFlags);
    if (fd < 0) {
        return -1;
    }
    bool refused = fstat(fd, &in) != 0 || S_ISDIR(in.st_mode) ||
                   (in.st_dev == out.atOpen.st_dev && in.st_ino == out.atOpen.st_ino) ||
                   !lockOrRefuse(fd, LOCK_SH);
    if (!refused && !S_ISREG(in.st_mode)) {
        refused = !makeBlocking(fd, has(LoopRule::InputBlockingAlways), kInputFlags);
    }
    if (refused) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ReferenceLoop::writeText(int fd, char *buffer, const char *text, std::size_t length) const {
    const char *from = text;
    if (has(LoopRule::StagedTexts) && length + 1 <= kBufferSize) {
        std::memcpy(buffer, text, length + 1);
        from = buffer;
    }
    return write(fd, from, length) == static_cast<ssize_t>(length);
}

bool ReferenceLoop::copy(const std::string &path, Output &out) const {
    struct stat in {};
    const int fd = openInput(path.c_str(), out, in);
    if (fd < 0) {
        return false;
    }
    char buffer[kBufferSize];
    off_t bytesRead = 0;
    off_t bytesWritten = 0;
    bool ok = true;
    if (mode_ == 1) {
        ok = writeText(out.fd, buffer, kOpeningRule, sizeof kOpeningRule - 1) &&
             writeText(out.fd, buffer, path.c_str(), path.size());
        bytesWritten += static_cast<off_t>(sizeof kOpeningRule - 1 + path.size());
    }
    if (ok && (mode_ == 1 || mode_ == 2)) {
        ok = writeText(out.fd, buffer, kClosingRule, sizeof kClosingRule - 1);
        bytesWritten += static_cast<off_t>(sizeof kClosingRule - 1);
    }
    for (ssize_t got; ok && (got = read(fd, buffer, kBufferSize)) != 0;) {
        ok = got > 0 && write(out.fd, buffer, static_cast<std::size_t>(got)) == got;
        bytesRead += got;
        bytesWritten += got;
    }
    if (ok && has(LoopRule::EndOfCopyChecks)) {
        struct stat now;
        if (S_ISREG(in.st_mode)) {
            ok = fstat(fd, &now) == 0 && now.st_size == in.st_size &&
                 sameTime(now.st_mtim, in.st_mtim) && sameTime(now.st_ctim, in.st_ctim) &&
                 (in.st_blocks == 0 || bytesRead == in.st_size);
        }
        if (ok && S_ISREG(out.atOpen.st_mode)) {
            ok = fstat(out.fd, &now) == 0 && now.st_size == out.size + bytesWritten;
            out.size = now.st_size;
        }
    }
    close(fd);
    return ok;
}

bool ReferenceLoop::merge(const std::vector<std::string> &inputs, const std::string &output) {
    Output out;
    if (!openOutput(output.c_str(), out)) {
        return false;
    }
    bool ok = true;
    for (const std::string &path : inputs) {
        if (!copy(path, out)) {
            ok = false;
            break;
        }
    }
    close(out.fd);
    return ok;
}
