/*
 * Answers questions about one path with a single round of system calls each, after encoding it to
 * the file system's bytes. Failures come back as values: flags for a failed stat, an empty result
 * for a failed statvfs, and the system's message for a failed unlink.
 */
#include "filesystem/FileFacts.h"

#include "pathtext/PathCodec.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// access's "no" for the user, not a path it could not follow.
bool refused(const char *path, int mode) {
    return ::access(path, mode) != 0 && (errno == EACCES || errno == EPERM);
}

} // namespace

PathCheck FileFacts::pathCheck(const std::u16string &path) {
    const QByteArray name = PathCodec::encode(path);
    PathCheck check;
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        // EACCES means that a folder on the way may not be searched. Any other error, such as
        // ELOOP, sets neither flag and leaves only `exists` unset.
        check.missing = errno == ENOENT || errno == ENOTDIR;
        check.unreadable = errno == EACCES;
        return check;
    }
    check.exists = true;
    check.regular = S_ISREG(st.st_mode);
    check.directory = S_ISDIR(st.st_mode);
    // A folder also needs the execute right, without which its entries cannot be reached or
    // changed.
    check.unreadable = refused(name.constData(), check.directory ? R_OK | X_OK : R_OK);
    check.unwritable = refused(name.constData(), check.directory ? W_OK | X_OK : W_OK);
    check.file = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    check.size = static_cast<std::uint64_t>(st.st_size);
    // Nanoseconds since the epoch: 2 s and 5 ns become 2'000'000'005.
    check.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return check;
}

FileSystemCheck FileFacts::fileSystemCheck(const std::u16string &path) {
    struct statvfs fs;
    if (::statvfs(PathCodec::encode(path).constData(), &fs) != 0) {
        return {};
    }
    // Root may write into the blocks kept back from the others.
    const fsblkcnt_t left = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    return {.known = true, .full = left == 0, .readOnly = (fs.f_flag & ST_RDONLY) != 0};
}

std::optional<std::u16string> FileFacts::remove(const std::u16string &path) {
    if (::unlink(PathCodec::encode(path).constData()) == 0) {
        return std::nullopt;
    }
    return QString::fromLocal8Bit(std::strerror(errno)).toStdU16String();
}
