#include "FileIdentityFinder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr long kOverlayMagic = 0x794c7630;

QByteArray readWhole(const char *path) {
    QByteArray text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return text;
    }
    char buffer[8192];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, got);
    }
    ::close(fd);
    return text;
}

// A path too long for PATH_MAX is not found, as the kernel would not take it.
QByteArray realPath(const QByteArray &path) {
    char real[PATH_MAX];
    if (::realpath(path.constData(), real) == nullptr) {
        return {};
    }
    return QByteArray(real);
}

bool onOverlay(const QByteArray &path) {
    struct statfs fs;
    return ::statfs(path.constData(), &fs) == 0 && static_cast<long>(fs.f_type) == kOverlayMagic;
}

std::optional<FileIdentity> identityOf(const QByteArray &path, struct stat &st) {
    if (::stat(path.constData(), &st) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

} // namespace

FileIdentityFinder::FileIdentityFinder()
    : FileIdentityFinder(MountTable::parse(readWhole("/proc/self/mountinfo"))) {}

FileIdentityFinder::FileIdentityFinder(MountTable table) : table_(std::move(table)) {
    table_.resolveLayers(realPath);
    for (const MountTable::Mount &mount : table_.mounts()) {
        for (const MountTable::Layer &layer : mount.layers) {
            struct stat st;
            if (!layer.realPath.isEmpty() && ::stat(layer.realPath.constData(), &st) == 0) {
                layerDevices_.push_back(st.st_dev);
            }
        }
    }
}

std::optional<FileIdentities> FileIdentityFinder::identitiesOf(const QByteArray &path) {
    struct stat st;
    const auto file = identityOf(path, st);
    if (!file) {
        return std::nullopt;
    }
    FileIdentities identities{*file, {}};
    if (!table_.hasOverlays()) {
        return identities;
    }
    const bool overlaid = onOverlay(path);
    const bool mayBeInALayer =
        std::find(layerDevices_.begin(), layerDevices_.end(), st.st_dev) != layerDevices_.end();
    if (!overlaid && !mayBeInALayer) {
        return identities;
    }
    const QByteArray real = realPathOf(path);
    if (real.isEmpty()) {
        return identities;
    }
    if (overlaid) {
        addLayerFiles(real, kStackDepth, identities.aliases);
    }
    addMergedFiles(real, kStackDepth, identities.aliases);
    return identities;
}

void FileIdentityFinder::addLayerFiles(const QByteArray &realPath, int depth,
                                       std::vector<FileIdentity> &files) {
    for (const QByteArray &layerPath : table_.layerPaths(realPath)) {
        struct stat st;
        if (const auto file = identityOf(layerPath, st)) {
            files.push_back(*file);
            if (depth > 0 && onOverlay(layerPath)) {
                addLayerFiles(realPathOf(layerPath), depth - 1, files);
            }
        }
    }
}

void FileIdentityFinder::addMergedFiles(const QByteArray &realPath, int depth,
                                        std::vector<FileIdentity> &files) {
    for (const QByteArray &mergedPath : table_.mergedPaths(realPath)) {
        struct stat st;
        if (const auto file = identityOf(mergedPath, st)) {
            files.push_back(*file);
            if (depth > 0) {
                addMergedFiles(mergedPath, depth - 1, files);
            }
        }
    }
}

QByteArray FileIdentityFinder::realPathOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.sliced(slash + 1);
    struct stat st;
    if (slash <= 0 || name.isEmpty() || name == "." || name == ".." ||
        ::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode)) {
        return realPath(path);
    }
    const QByteArray folder = path.first(slash);
    if (folder != lastFolder_) {
        lastFolder_ = folder;
        lastRealFolder_ = realPath(folder);
    }
    if (lastRealFolder_.isEmpty()) {
        return {};
    }
    return lastRealFolder_ == "/" ? "/" + name : lastRealFolder_ + '/' + name;
}
