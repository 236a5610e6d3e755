#include "filesystem/FileHandles.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Newer than the C library's headers may be.
constexpr int kHandleOfAnyFile = 0x200; // AT_HANDLE_FID
struct FileSystemUuid {
    unsigned char length;
    unsigned char uuid[16];
};
constexpr unsigned long kGetFileSystemUuid = _IOR(0x15, 0, FileSystemUuid); // FS_IOC_GETFSUUID

// An overlay's handle: three bytes of padding, then a version (0), a magic
// byte, the length from the version on, flags, the layer handle's type, the
// layer's UUID and the layer handle.
constexpr int kOverlayHandleType = 0xf8;
constexpr int kOldOverlayHandleType = 0xfb;
constexpr unsigned char kOverlayMagic = 0xfb;
constexpr unsigned char kOfUpperLayer = 4;
constexpr std::size_t kPadding = 3;
constexpr std::size_t kHeader = 5 + 16;

struct RawHandle {
    int type = 0;
    std::string bytes;
};

std::optional<RawHandle> rawHandleOf(int folder, const char *name, int flags) {
    alignas(file_handle) unsigned char storage[sizeof(file_handle) + MAX_HANDLE_SZ];
    auto *handle = reinterpret_cast<file_handle *>(storage);
    handle->handle_bytes = MAX_HANDLE_SZ;
    int mountId = 0;
    if (::name_to_handle_at(folder, name, handle, &mountId, flags | kHandleOfAnyFile) != 0) {
        return std::nullopt;
    }
    return RawHandle{handle->handle_type,
                     std::string(reinterpret_cast<const char *>(handle->f_handle),
                                 std::min<std::size_t>(handle->handle_bytes, MAX_HANDLE_SZ))};
}

// The layer file that an overlay's handle of a path gives; none where the
// layer lies on an overlay or tells no UUID.
std::optional<FileHandle> layerFileOf(const QByteArray &path, bool &ofUpperLayer) {
    const std::optional<RawHandle> raw = rawHandleOf(AT_FDCWD, path.constData(), 0);
    if (!raw || raw->type != kOverlayHandleType || raw->bytes.size() <= kPadding + kHeader) {
        return std::nullopt;
    }
    const auto *header = reinterpret_cast<const unsigned char *>(raw->bytes.data()) + kPadding;
    FileHandle layer;
    layer.type = header[4];
    if (header[0] != 0 || header[1] != kOverlayMagic || header[2] != raw->bytes.size() - kPadding ||
        layer.type == kOverlayHandleType || layer.type == kOldOverlayHandleType) {
        return std::nullopt;
    }
    std::copy(header + 5, header + kHeader, layer.fileSystem.begin());
    layer.bytes = raw->bytes.substr(kPadding + kHeader);
    ofUpperLayer = (header[3] & kOfUpperLayer) != 0;
    if (!layer.fileSystemKnown()) {
        return std::nullopt;
    }
    return layer;
}

} // namespace

namespace FileHandles {

std::optional<FileHandle> of(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.sliced(slash + 1);
    if (slash < 0 || name.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray folderPath = slash == 0 ? QByteArray("/") : path.first(slash);
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return std::nullopt;
    }
    std::optional<FileHandle> file;
    struct stat folderSt;
    struct stat fileSt;
    if (::fstat(folder, &folderSt) == 0 &&
        ::fstatat(folder, name.constData(), &fileSt, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(fileSt.st_mode)) {
        if (const std::optional<RawHandle> raw = rawHandleOf(folder, name.constData(), 0)) {
            file = FileHandle{raw->type, raw->bytes, {}};
            // A file bound over a name lies on another file system than its
            // folder.
            FileSystemUuid uuid{};
            if (folderSt.st_dev == fileSt.st_dev &&
                ::ioctl(folder, kGetFileSystemUuid, &uuid) == 0 &&
                uuid.length == sizeof uuid.uuid) {
                std::copy(std::begin(uuid.uuid), std::end(uuid.uuid), file->fileSystem.begin());
            }
        }
    }
    ::close(folder);
    return file;
}

void findLayerFile(const MountTable::Mount &mount, bool metacopyByDefault,
                   const QByteArray &realPath, OverlayFile &file) {
    // A metacopy file's data, or a data-only layer's, lies in a file that the
    // handle does not give.
    const bool metacopy = !mount.userXattr && mount.metacopy.value_or(metacopyByDefault);
    if (metacopy || mount.dataLayers) {
        return;
    }
    bool ofUpperLayer = false;
    std::optional<FileHandle> layer = layerFileOf(realPath, ofUpperLayer);
    if (!layer) {
        return;
    }
    std::array<unsigned char, 16> upperFileSystem{};
    if (mount.hasUpper && !ofUpperLayer) {
        // A folder that the upper layer holds (the root always) is shown by
        // the upper layer's handle, with that layer's UUID.
        bool rootOfUpperLayer = false;
        const std::optional<FileHandle> root = layerFileOf(mount.mountPoint, rootOfUpperLayer);
        if (!root || !rootOfUpperLayer) {
            return;
        }
        upperFileSystem = root->fileSystem;
    }
    file.layerHandle = std::move(layer);
    file.layerHandleIsUpper = ofUpperLayer;
    file.upperFileSystem = upperFileSystem;
}

} // namespace FileHandles
