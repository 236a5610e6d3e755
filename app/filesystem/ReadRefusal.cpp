/*
 * Tells from a file's stat result and, where that does not settle it, from a trial open whether
 * reading is refused. refusedFor answers from the mode bits where it can and otherwise hands the
 * path to refusesReading, whose open gives the system's own answer.
 */
#include "filesystem/ReadRefusal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The process's user, group and supplementary groups, read once: the
// program never changes them, and the check runs for every input.
uid_t effectiveUser() {
    static const uid_t user = ::geteuid();
    return user;
}

gid_t effectiveGroup() {
    static const gid_t group = ::getegid();
    return group;
}

const std::vector<gid_t> &supplementaryGroups() {
    static const std::vector<gid_t> groups = [] {
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> read(static_cast<std::size_t>(std::max(count, 0)));
        // Groups that changed between the two calls, or a failed call, leave an empty list, so
        // that only the effective group is compared.
        if (count > 0 && ::getgroups(count, read.data()) != count) {
            read.clear();
        }
        return read;
    }();
    return groups;
}

// What the mode bits say of reading the file for this process; root reads
// every regular file by them.
bool modesAllowReading(const struct stat &st) {
    const uid_t user = effectiveUser();
    if (user == 0) {
        return true;
    }
    // The first class that fits decides alone: for its owner a file of mode 0044 gives false,
    // though group and others may read it.
    if (st.st_uid == user) {
        return (st.st_mode & S_IRUSR) != 0;
    }
    const std::vector<gid_t> &groups = supplementaryGroups();
    if (st.st_gid == effectiveGroup() ||
        std::find(groups.begin(), groups.end(), st.st_gid) != groups.end()) {
        return (st.st_mode & S_IRGRP) != 0;
    }
    return (st.st_mode & S_IROTH) != 0;
}

} // namespace

bool ReadRefusal::refusedFor(const QByteArray &path, const struct stat &st,
                             bool fileSystemDecides) {
    if (!S_ISREG(st.st_mode)) {
        return false;
    }
    // Bits that forbid reading do not settle it: an access list or a capability may still grant
    // it, so the open is tried.
    if (modesAllowReading(st) && !fileSystemDecides) {
        return false;
    }
    return refusesReading(path);
}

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
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(located);
    if (opened >= 0) {
        ::close(opened);
        return false;
    }
    return error == EACCES || error == EPERM;
}
