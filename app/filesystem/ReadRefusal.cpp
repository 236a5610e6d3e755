#include "filesystem/ReadRefusal.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadRefusal::refusesReading(const QByteArray &path) {
    const int located = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (located < 0) {
        return false;
    }
    struct stat st;
    if (::fstat(located, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(located);
        return false;
    }
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", located);
    const int opened = ::open(link, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const int error = errno;
    ::close(located);
    if (opened >= 0) {
        ::close(opened);
        return false;
    }
    return error == EACCES || error == EPERM;
}
