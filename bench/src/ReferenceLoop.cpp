/*
 * Merges files with the system calls that the rule table assigns to the loop's kind, so that one
 * body of code serves as several yardsticks. The merge opens the output once and hands it to a
 * copy per input, which opens the input, writes the separator block, copies the chunks and checks
 * both files at the end. The output's identity and running size travel along in Output, what is
 * known of an input's size in Input. The first failure stops the merge and leaves the output as
 * far as it got.
 */
#include "ReferenceLoop.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// The rule texts in LoopRules.h state this size in words, so the two must change together.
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

// The file systems whose files deliver other contents than their size says
// that the benchmark's inputs might lie on: proc, sysfs and FUSE.
bool makesUpContents(int fd) {
    struct statfs fs;
    // If fstatfs fails, the answer is no, and the file is then held to its size.
    return fstatfs(fd, &fs) == 0 &&
           (fs.f_type == 0x9fa0 || fs.f_type == 0x62656572 || fs.f_type == 0x65735546);
}

} // namespace

// The output as the copies share it. In a loop with the plain output, atOpen stays zeroed, and
// size stays 0 without the checks at the end of a copy.
struct ReferenceLoop::Output {
    int fd = -1;
    struct stat atOpen {};
    off_t size = 0; // carried from one copy's end to the next
};

struct ReferenceLoop::Input {
    int fd = -1;
    struct stat atOpen {};
    bool bounded = false;     // never read past its size at the open
    bool sizeInDoubt = false; // occupies no blocks: its file system not yet asked
};

std::string ReferenceLoop::name() const {
    return std::string(loopName(kind_)) + " mode " + std::to_string(mode_);
}

// Clears O_NONBLOCK, either from the flags read back or from those given to open. F_SETFL ignores
// the access mode and creation flags, so the open flags can be passed as they are.
bool ReferenceLoop::makeBlocking(int fd, int openFlags) const {
    if (has(LoopRule::BlockingInTwoCalls)) {
        const int flags = fcntl(fd, F_GETFL);
        return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
    }
    return fcntl(fd, F_SETFL, openFlags & ~O_NONBLOCK) != -1;
}

bool ReferenceLoop::openOutput(const char *path, Output &out) const {
    if (has(LoopRule::PlainOutput)) {
        out.fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return out.fd >= 0;
    }
    // O_EXCL makes the first open fail on an existing file, which tells without a further call
    // whether there is something to empty.
    out.fd = open(path, kOutputFlags | O_CREAT | O_EXCL, 0666);
    const bool existed = out.fd < 0 && errno == EEXIST;
    if (existed) {
        out.fd = open(path, kOutputFlags | O_CREAT, 0666);
    }
    if (out.fd < 0) {
        return false;
    }
    // The lock is taken before ftruncate, so a file locked by others keeps its contents. Only
    // regular files are truncated, since the call fails on a pipe or a device.
    const bool ok = lockOrRefuse(out.fd, LOCK_EX) && fstat(out.fd, &out.atOpen) == 0 &&
                    (S_ISREG(out.atOpen.st_mode) || makeBlocking(out.fd, kOutputFlags)) &&
                    (!existed || !S_ISREG(out.atOpen.st_mode) || ftruncate(out.fd, 0) == 0);
    if (!ok) {
        close(out.fd);
        out.fd = -1;
    }
    return ok;
}

// As the engine: a file without blocks is taken at its size until what it
// delivers disagrees; only then is its file system asked.
void ReferenceLoop::settleSize(Input &in) const {
    in.sizeInDoubt = false;
    in.bounded = !makesUpContents(in.fd);
}

bool ReferenceLoop::openInput(const char *path, const Output &out, Input &in) const {
    if (has(LoopRule::PlainInput)) {
        in.fd = open(path, O_RDONLY | O_CLOEXEC);
        return in.fd >= 0;
    }
    in.fd = open(path, kInputFlags);
    if (in.fd < 0) {
        return false;
    }
    bool refused = fstat(in.fd, &in.atOpen) != 0 || S_ISDIR(in.atOpen.st_mode);
    if (!refused) {
        const bool regular = S_ISREG(in.atOpen.st_mode);
        // Only a regular file with blocks is held to its size from the start. One without blocks
        // may be empty, sparse or made up by its file system, which stays open until its bytes
        // disagree with its size.
        in.bounded = regular && in.atOpen.st_blocks > 0;
        in.sizeInDoubt =
            regular && in.atOpen.st_blocks == 0 && has(LoopRule::BlocklessInputWhenItDisagrees);
        // A FIFO opened with O_NONBLOCK opens even without a writer, and a read would then give 0
        // and look like the end. The poll waits without limit until there is data or a writer has
        // come and gone.
        struct pollfd ready = {in.fd, POLLIN, 0};
        refused =
            (in.atOpen.st_dev == out.atOpen.st_dev && in.atOpen.st_ino == out.atOpen.st_ino) ||
            !lockOrRefuse(in.fd, LOCK_SH) ||
            (S_ISFIFO(in.atOpen.st_mode) && poll(&ready, 1, -1) < 0) ||
            (!S_ISREG(in.atOpen.st_mode) && !makeBlocking(in.fd, kInputFlags));
    }
    if (refused) {
        close(in.fd);
        in.fd = -1;
    }
    return !refused;
}

bool ReferenceLoop::writeText(int fd, char *buffer, const char *text, std::size_t length) const {
    const char *from = text;
    // Copies the terminating zero too, so the text must have one, though only length bytes are
    // written. A path of 2047 bytes still fits the buffer; one of 2048 is written from where it
    // lies.
    if (has(LoopRule::StagedTexts) && length + 1 <= kBufferSize) {
        std::memcpy(buffer, text, length + 1);
        from = buffer;
    }
    return write(fd, from, length) == static_cast<ssize_t>(length);
}

bool ReferenceLoop::copyChunks(Input &in, Output &out, char *buffer, off_t &bytesWritten) const {
    const bool limiting = has(LoopRule::ChunksUpToOpeningSize);
    off_t bytesRead = 0;
    for (;;) {
        const bool limited = limiting && in.bounded;
        const off_t rest = in.atOpen.st_size - bytesRead;
        // For a bounded input of 5000 bytes the reads ask for 2048, 2048 and 904. Then rest is 0
        // and a full 2048 is asked for, which must give 0; bytes found there mean that the file
        // has grown.
        const std::size_t ask = limited && rest > 0 && rest < static_cast<off_t>(kBufferSize)
                                    ? static_cast<std::size_t>(rest)
                                    : kBufferSize;
        const ssize_t got = read(in.fd, buffer, ask);
        if (got <= 0) {
            // An input in doubt that ends short of its size is settled here, so that the byte
            // count in copy() can reject it if its file system is an ordinary one.
            if (got == 0 && in.sizeInDoubt && bytesRead != in.atOpen.st_size) {
                settleSize(in);
            }
            return got == 0;
        }
        // A /proc file of size 0 that delivers 100 bytes gets here: its file system is asked, the
        // file becomes unbounded and the copy goes on. On an ordinary file system it becomes
        // bounded, and the next test ends the copy before the surplus is written.
        if (in.sizeInDoubt && bytesRead + got > in.atOpen.st_size) {
            settleSize(in);
        }
        if (limiting && in.bounded && bytesRead + got > in.atOpen.st_size) {
            return false;
        }
        bytesRead += got;
        if (write(out.fd, buffer, static_cast<std::size_t>(got)) != got) {
            return false;
        }
        bytesWritten += got;
    }
}

bool ReferenceLoop::copy(const std::string &path, Output &out) const {
    Input in;
    if (!openInput(path.c_str(), out, in)) {
        return false;
    }
    char buffer[kBufferSize];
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
    // Remembered so that the input's own bytes can be told from the separators, as copyChunks adds
    // to the same counter.
    const off_t separatorBytes = bytesWritten;
    ok = ok && copyChunks(in, out, buffer, bytesWritten);
    if (ok && has(LoopRule::EndOfCopyChecks)) {
        const off_t bytesRead = bytesWritten - separatorBytes;
        struct stat now;
        const struct stat &at = in.atOpen;
        if (S_ISREG(at.st_mode)) {
            ok = fstat(in.fd, &now) == 0 && now.st_size == at.st_size &&
                 sameTime(now.st_mtim, at.st_mtim) && sameTime(now.st_ctim, at.st_ctim) &&
                 (!in.bounded || bytesRead == at.st_size);
        }
        if (ok && S_ISREG(out.atOpen.st_mode)) {
            // With 5000 bytes from earlier copies and 3000 from this one, the output must now hold
            // 8000; another size means that somebody else changed it.
            ok = fstat(out.fd, &now) == 0 && now.st_size == out.size + bytesWritten;
            out.size = now.st_size;
        }
    }
    close(in.fd);
    return ok;
}

// An empty list of inputs still creates or empties the output and succeeds.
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
