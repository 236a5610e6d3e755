#include "filesystem/FileHead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isRegularFile(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::optional<QByteArray> FileHead::read(const QByteArray &path, qsizetype limit) {
    // A device is not even opened: some act on an open (a tape rewinds).
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // The name may have been given to something else since the stat.
    if (!isRegularFile(fd)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes(limit, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < limit) {
        const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(limit - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    ::close(fd);
    bytes.truncate(done);
    return bytes;
}
