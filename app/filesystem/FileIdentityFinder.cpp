/*
 * Works out which files on disk a path stands for when overlay mounts show one file under several
 * names. The constructor resolves the mount table's layers and notes their devices. identitiesOf()
 * then examines a path and walks down from an overlay's name to the layer files behind it, and up
 * from a layer's file to the merged names that show it. Both walks leave out what a higher layer
 * hides and follow stacked overlays to a fixed depth. Where something cannot be found out, the
 * result says so through a flag or an empty optional.
 */
#include "filesystem/FileIdentityFinder.h"

#include "filesystem/FileHandles.h"
#include "filesystem/ReadRefusal.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr long kOverlayMagic = 0x794c7630;
constexpr int kCapSysAdmin = 21;
// How much of each end of a file is compared where identities hide.
constexpr std::uint64_t kEndBytes = 4096;

// Empty text stands for a file that cannot be opened, so callers must treat it as "unknown".
QByteArray readWhole(const char *path) {
    QByteArray text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return text;
    }
    // Read piece by piece until the end, since files under /proc report a size of 0.
    char buffer[8192];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, got);
    }
    ::close(fd);
    return text;
}

// The kernel lets only CAP_SYS_ADMIN in the first user namespace read
// trusted.* attributes; others read none, as if there were none.
bool readsTrustedAttributes() {
    const QByteArray status = readWhole("/proc/self/status");
    // The leading line break ties the match to the start of a line; the 8 skipped below are its
    // length together with "CapEff:".
    const qsizetype at = status.indexOf("\nCapEff:");
    if (at < 0) {
        return false;
    }
    const qsizetype end = status.indexOf('\n', at + 1);
    bool read = false;
    // The mask is hexadecimal: 0000000000200000 has just bit 21 set and passes the test below.
    const qulonglong effective =
        status.mid(at + 8, end < 0 ? -1 : end - at - 8).trimmed().toULongLong(&read, 16);
    const QList<QByteArray> uidMap = readWhole("/proc/self/uid_map").simplified().split(' ');
    // The first namespace maps all ids onto themselves in one line, "0 0 4294967295". A map of
    // several lines splits into more than three fields and fails here.
    const bool firstNamespace =
        uidMap.size() == 3 && uidMap[0] == "0" && uidMap[1] == "0" && uidMap[2] == "4294967295";
    return read && (effective >> kCapSysAdmin & 1) != 0 && firstNamespace;
}

// Unknown counts as on: metacopy files are then looked for.
bool metacopyIsDefault() {
    return !readWhole("/sys/module/overlay/parameters/metacopy").startsWith('N');
}

// A path too long for PATH_MAX is not found, as the kernel would not take it.
QByteArray realPath(const QByteArray &path) {
    char real[PATH_MAX];
    if (::realpath(path.constData(), real) == nullptr) {
        // Empty means not found; callers test for that before they use the path.
        return {};
    }
    return QByteArray(real);
}

// None when statfs cannot tell.
std::optional<bool> onOverlay(const QByteArray &path) {
    struct statfs fs;
    if (::statfs(path.constData(), &fs) != 0) {
        return std::nullopt;
    }
    return static_cast<long>(fs.f_type) == kOverlayMagic;
}

FileIdentity identityOf(const struct stat &st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<FileIdentity> identityOf(const QByteArray &path, struct stat &st) {
    if (::stat(path.constData(), &st) != 0) {
        return std::nullopt;
    }
    return identityOf(st);
}

// The first and last kEndBytes of a regular file of this size. O_NONBLOCK: it
// may have been replaced by a FIFO since it was examined.
std::optional<std::string> endsOf(const QByteArray &path, std::uint64_t size) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // A file of 10000 bytes gives bytes 0 to 4095 and 5904 to 9999. One of 100 bytes gives its
    // whole content twice, which does no harm as long as both files compared are read this way.
    std::string ends(2 * kEndBytes, '\0');
    const ssize_t head = ::pread(fd, ends.data(), kEndBytes, 0);
    const ssize_t tail = ::pread(fd, ends.data() + head, kEndBytes,
                                 static_cast<off_t>(size > kEndBytes ? size - kEndBytes : 0));
    ::close(fd);
    if (head < 0 || tail < 0) {
        return std::nullopt;
    }
    ends.resize(static_cast<std::size_t>(head + tail));
    return ends;
}

// What a regular, non-empty file looks like; its ends are read once, when
// first asked.
std::optional<FileLooks> looksOf(const QByteArray &path, const struct stat &st) {
    if (!S_ISREG(st.st_mode) || st.st_size <= 0) {
        return std::nullopt;
    }
    FileLooks looks;
    looks.size = static_cast<std::uint64_t>(st.st_size);
    looks.modified =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    looks.changed =
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    // The outer optional says whether the ends were read, the inner one whether that worked, so a
    // failed read is not tried again. The shared pointer lets copies of the looks share one
    // result.
    looks.readEnds = [path, size = looks.size,
                      ends = std::make_shared<std::optional<std::optional<std::string>>>()] {
        if (!*ends) {
            *ends = endsOf(path, size);
        }
        return **ends;
    };
    return looks;
}

// Either error means that a layer has no entry of this name, so the search may go on to the next
// layer. Other errors leave open what the layer holds.
bool isAbsent(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// "/a/b" gives "/a" and "/b" gives an empty name, so that a caller can append '/' and a new last
// part in both cases.
QByteArray parentOf(const QByteArray &name) {
    return name.first(std::max<qsizetype>(name.lastIndexOf('/'), 0));
}

} // namespace

// Mounts and rights are read once, at construction; the finder works from that state afterwards.
FileIdentityFinder::FileIdentityFinder()
    : FileIdentityFinder(MountTable::parse(readWhole("/proc/self/mountinfo")),
                         readsTrustedAttributes(), metacopyIsDefault()) {}

FileIdentityFinder::FileIdentityFinder(MountTable table, bool readsTrustedAttributes,
                                       bool metacopyByDefault)
    : table_(std::move(table)), readsTrusted_(readsTrustedAttributes),
      metacopyByDefault_(metacopyByDefault) {
    // Must come before the loop, which asks each layer whether it was found and where it really
    // lies.
    table_.resolveLayers(realPath);
    for (const MountTable::Mount &mount : table_.mounts()) {
        for (const MountTable::Layer &layer : mount.layers) {
            struct stat st;
            if (layer.found() && ::stat(layer.realPath.constData(), &st) == 0) {
                // Kept so that identitiesOf() can pass over the search for merged names when a
                // file's device holds no layer. A device may be listed more than once.
                layerDevices_.push_back(st.st_dev);
            }
        }
        if (mount.hidesIdentities()) {
            hidingDevices_.push_back(mount.device);
        }
    }
}

// No value only when stat fails. Later failures still return what is known so far, so the order
// matters: plain facts from stat first, then what the overlays add.
std::optional<FileIdentities> FileIdentityFinder::identitiesOf(const QByteArray &path) {
    struct stat st;
    const auto file = identityOf(path, st);
    if (!file) {
        return std::nullopt;
    }
    FileIdentities identities;
    identities.file = *file;
    identities.fileSystem = file->device;
    identities.hidesIdentity = std::find(hidingDevices_.begin(), hidingDevices_.end(),
                                         file->device) != hidingDevices_.end();
    identities.looks = looksOf(path, st);
    if (S_ISREG(st.st_mode)) {
        identities.size = static_cast<std::uint64_t>(st.st_size);
        identities.readRefused = ReadRefusal::refusedFor(path, st, identities.hidesIdentity);
    }
    // Without an overlay no file has a second name through layers, and the calls below are saved.
    if (!table_.hasOverlays()) {
        return identities;
    }
    const std::optional<bool> overlaid = onOverlay(path);
    if (!overlaid) {
        // Whether the path lies on an overlay decides which way to search, so without that answer
        // the aliases stay empty and the flag says why.
        identities.undecided = true;
        return identities;
    }
    const QByteArray real = realPathOf(path);
    if (*overlaid) {
        identities.overlay = overlayFileOf(real, st);
        // The device that stat gives for an overlay's file may be one that names no mount; the
        // mount's own device takes its place.
        identities.fileSystem = identities.overlay->overlayDevice;
        for (const std::uint64_t device : identities.overlay->layerDevices) {
            // One layer on a hiding file system is enough, since the file shown may come from it.
            identities.hidesIdentity |= std::find(hidingDevices_.begin(), hidingDevices_.end(),
                                                  device) != hidingDevices_.end();
        }
        if (!real.isEmpty()) {
            addLayerFiles(real, kStackDepth, identities.aliases);
        }
    } else if (table_.hasUnfoundLayers()) {
        identities.readHandle =
            [path, handle = std::make_shared<std::optional<std::optional<FileHandle>>>()] {
                if (!*handle) {
                    *handle = FileHandles::of(path);
                }
                return **handle;
            };
    }
    if (real.isEmpty()) {
        return identities;
    }
    for (const MountTable::Mount &mount : table_.mounts()) {
        for (const MountTable::Layer &layer : mount.layers) {
            if (layer.found() && MountTable::holds(layer.realPath, real)) {
                // Files of a data-only layer do not show under their own names, so these overlays
                // are kept apart from the ordinary ones.
                auto &overlays = layer.kind == MountTable::Layer::Kind::DataOnly
                                     ? identities.dataLayerOf
                                     : identities.layerOf;
                overlays.push_back(mount.device);
            }
        }
    }
    // The device test lets through a file that lies on a layer's file system but not below the
    // layer's folder by this path, as when another mount shows it.
    const bool mayBeInALayer =
        !identities.layerOf.empty() ||
        std::find(layerDevices_.begin(), layerDevices_.end(), st.st_dev) != layerDevices_.end();
    if (mayBeInALayer) {
        addMergedFiles(real, *file, kStackDepth, identities.aliases);
    }
    return identities;
}

std::vector<FileIdentityFinder::LayerEntry>
FileIdentityFinder::entriesOf(const MountTable::Mount &mount, const QByteArray &name) const {
    // One entry for each layer, from the top down as the mount lists them, layers not found
    // included. Each entry points into `mount`, which must outlive the result.
    std::vector<LayerEntry> entries;
    for (const MountTable::Layer &layer : mount.layers) {
        LayerEntry entry;
        entry.layer = &layer;
        if (layer.found()) {
            entry.path = MountTable::inLayer(layer, name);
            // lstat, because a link in a layer is that layer's own entry and hides what lies below
            // it.
            entry.error = ::lstat(entry.path.constData(), &entry.st) == 0 ? 0 : errno;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

OverlayFile FileIdentityFinder::overlayFileOf(const QByteArray &realPath, const struct stat &st) {
    OverlayFile file;
    file.inode = static_cast<std::uint64_t>(st.st_ino);
    const MountTable::Mount *mount = realPath.isEmpty() ? nullptr : table_.mountOf(realPath);
    if (mount == nullptr || !mount->overlay) {
        // Nothing to go by: every other file system may hold its layers.
        file.overlayDevice = static_cast<std::uint64_t>(st.st_dev);
        file.layersKnown = false;
        file.hasDataLayers = true;
        file.dataKnown = false;
        return file;
    }
    file.overlayDevice = mount->device;
    addLayerDevices(*mount, kStackDepth, file);
    // The handle is the second choice, asked only when the layers' folders do not tell everything.
    if (!file.layersKnown && S_ISREG(st.st_mode)) {
        FileHandles::findLayerFile(*mount, metacopyByDefault_, realPath, file);
    }
    const QByteArray name = MountTable::nameInLayers(*mount, realPath);
    // One lstat for each layer serves the source, the hidden files and the copy-up below.
    const std::vector<LayerEntry> entries = entriesOf(*mount, name);
    file.source = sourceOf(*mount, entries, st);
    file.hiddenLayerFiles = hiddenFiles(*mount, entries);
    file.copiesUpFrom = copiedUpFrom(*mount, entries);
    file.hasDataLayers = mount->dataLayers;
    if (file.hasDataLayers) {
        findDataFiles(*mount, name, file);
    }
    return file;
}

// Collects the devices of all layers, those below a stacked overlay included. layersKnown is only
// ever cleared here, so one gap at any level marks the whole result.
void FileIdentityFinder::addLayerDevices(const MountTable::Mount &mount, int depth,
                                         OverlayFile &file) {
    if (!mount.allLayersNamed) {
        file.layersKnown = false;
    }
    for (const MountTable::Layer &layer : mount.layers) {
        struct stat st;
        if (!layer.found() || ::stat(layer.realPath.constData(), &st) != 0) {
            file.layersKnown = false;
            continue;
        }
        file.layerDevices.push_back(static_cast<std::uint64_t>(st.st_dev));
        const std::optional<bool> stacked = onOverlay(layer.realPath);
        // A failed statfs counts as stacked and then fails the test for `stacked` below, so the
        // layers are marked unknown. The same happens when the depth is used up.
        if (stacked.value_or(true)) {
            const MountTable::Mount *below = table_.mountOf(layer.realPath);
            if (depth > 0 && stacked && below != nullptr && below->overlay) {
                addLayerDevices(*below, depth - 1, file);
            } else {
                file.layersKnown = false;
            }
        }
    }
}

// Translates the device and inode that the overlay shows back to those of the layer's file. No
// value means that the numbers do not tell, not that there is no such file.
std::optional<FileIdentity> FileIdentityFinder::sourceOf(const MountTable::Mount &mount,
                                                         const std::vector<LayerEntry> &entries,
                                                         const struct stat &st) const {
    if (S_ISDIR(st.st_mode) || !mount.layersFound()) {
        return std::nullopt;
    }
    // The layers' file systems as the overlay numbers them: the upper
    // layer's 0 (kept for it when there is none), then each lower one's as
    // first met. A layer on an overlay numbers its files in its own way.
    const bool hasUpper = mount.layers.first().kind == MountTable::Layer::Kind::Upper;
    std::vector<std::uint64_t> fileSystems;
    for (const MountTable::Layer &layer : mount.layers) {
        struct stat layerSt;
        if (::stat(layer.realPath.constData(), &layerSt) != 0 ||
            onOverlay(layer.realPath).value_or(true)) {
            return std::nullopt;
        }
        const auto device = static_cast<std::uint64_t>(layerSt.st_dev);
        // Layers on one file system share an index, so each device is entered once, at its first
        // place.
        if (std::find(fileSystems.begin(), fileSystems.end(), device) == fileSystems.end()) {
            fileSystems.push_back(device);
        }
    }
    if (fileSystems.size() < 2) {
        // One file system: its inode numbers are the overlay's.
        return std::nullopt;
    }
    const auto inode = static_cast<std::uint64_t>(st.st_ino);
    if (static_cast<std::uint64_t>(st.st_dev) == mount.device) {
        // xino: above the layer's number, the file system's index and a
        // bit kept for numbers of the overlay's own.
        const std::uint64_t count = fileSystems.size() + (hasUpper ? 0 : 1);
        // With an upper and a lower file system count is 2, the index takes one bit and shift is
        // 62: top bits 10 mean index 1, the lower one. With two lower ones and no upper, count is
        // 3 and shift 61: top bits 010 mean index 0, since the number 0 stays reserved.
        const int shift = 64 - (static_cast<int>(std::bit_width(count - 1)) + 1);
        const std::uint64_t high = inode >> shift;
        const std::uint64_t index = (high >> 1) - (hasUpper ? 0 : 1);
        // Refuses numbers of the overlay's own, the reserved 0 without an upper layer, where index
        // has wrapped round, and any index beyond the file systems found.
        if ((high & 1) != 0 || ((high >> 1) == 0 && !hasUpper) || index >= fileSystems.size()) {
            return std::nullopt;
        }
        return FileIdentity{fileSystems[index], inode & ((std::uint64_t{1} << shift) - 1)};
    }
    // Without xino each layer file system shows with a device of its own
    // that names no mount: the name's topmost entry tells which it is, when
    // that entry is the file's own and holds its data.
    for (const LayerEntry &entry : entries) {
        if (isAbsent(entry.error)) {
            continue;
        }
        // A different inode number means that the overlay does not show this entry's own.
        // isMetacopy() without an answer also compares unequal to false, so doubt ends in no
        // source.
        if (entry.error != 0 || entry.layer->kind == MountTable::Layer::Kind::DataOnly ||
            S_ISDIR(entry.st.st_mode) || entry.st.st_ino != st.st_ino ||
            (S_ISREG(entry.st.st_mode) && isMetacopy(mount, entry.path) != false)) {
            return std::nullopt;
        }
        return identityOf(entry.st);
    }
    return std::nullopt;
}

// Lists the files of the same name that the overlay does not show. With a plain file in the upper
// layer and another in a lower one, the first starts the hiding and the second is listed.
// Data-only layers are passed over, as they never show by name.
std::vector<FileIdentity>
FileIdentityFinder::hiddenFiles(const MountTable::Mount &mount,
                                const std::vector<LayerEntry> &entries) const {
    std::vector<FileIdentity> hidden;
    bool hiding = false;
    for (const LayerEntry &entry : entries) {
        if (entry.layer->kind == MountTable::Layer::Kind::DataOnly || entry.error != 0) {
            continue;
        }
        if (hiding) {
            struct stat st;
            if (const auto file = identityOf(entry.path, st)) {
                hidden.push_back(*file);
            }
            continue;
        }
        // A folder, a whiteout or a link hides what lies below; a file
        // hides it unless it is a metacopy, whose data may be below.
        hiding = !S_ISREG(entry.st.st_mode) || isMetacopy(mount, entry.path) == false;
    }
    return hidden;
}

// Finds the lower layer's file that a first write through the overlay would copy up. If the upper
// layer already holds the name, the result is empty: its error is 0, which isAbsent() does not
// accept, and the loop ends.
std::vector<FileIdentity> FileIdentityFinder::copiedUpFrom(const MountTable::Mount &mount,
                                                           const std::vector<LayerEntry> &entries) {
    std::vector<FileIdentity> files;
    // A layer without a known name could hold the file above the one found here.
    if (!mount.allLayersNamed) {
        return files;
    }
    for (const LayerEntry &entry : entries) {
        if (entry.layer->kind == MountTable::Layer::Kind::DataOnly) {
            break;
        }
        if (entry.error == 0 && entry.layer->kind != MountTable::Layer::Kind::Upper &&
            S_ISREG(entry.st.st_mode)) {
            struct stat st;
            if (const auto file = identityOf(entry.path, st)) {
                files.push_back(*file);
                // A layer may itself be an overlay's folder; the files below it are then sources
                // too.
                if (onOverlay(entry.path).value_or(false)) {
                    addLayerFiles(entry.path, kStackDepth, files);
                }
            }
            break;
        }
        if (!isAbsent(entry.error)) {
            break;
        }
    }
    return files;
}

// Follows a name down the layers to the file that holds its data, going on through metacopy files
// and their redirects. dataKnown is cleared first, so that each early return leaves the answer
// open.
void FileIdentityFinder::findDataFiles(const MountTable::Mount &mount, QByteArray name,
                                       OverlayFile &file) const {
    file.dataKnown = false;
    if (!readsTrusted_ && !mount.userXattr) {
        return;
    }
    const QByteArray redirect =
        mount.userXattr ? "user.overlay.redirect" : "trusted.overlay.redirect";
    const QList<MountTable::Layer> &layers = mount.layers;
    bool held = false;
    bool absoluteName = false;
    int redirects = 0;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const bool dataOnly = layers[i].kind == MountTable::Layer::Kind::DataOnly;
        // Data-only layers are reached only through an absolute redirect; without one the search
        // ends before them.
        if (dataOnly && !absoluteName) {
            break;
        }
        if (!layers[i].found()) {
            return;
        }
        const QByteArray path = MountTable::inLayer(layers[i], name);
        struct stat st;
        if (::lstat(path.constData(), &st) != 0) {
            if (isAbsent(errno)) {
                continue;
            }
            return;
        }
        held = true;
        if (dataOnly) {
            file.dataFiles.push_back(identityOf(st));
            break;
        }
        const std::optional<bool> metacopy =
            S_ISREG(st.st_mode) ? isMetacopy(mount, path) : std::optional(false);
        if (!metacopy) {
            return;
        }
        // An ordinary entry holds its own data, so no data-only layer comes into play and
        // dataFiles stays empty.
        if (!*metacopy) {
            break;
        }
        char target[PATH_MAX];
        const ssize_t got =
            ::lgetxattr(path.constData(), redirect.constData(), target, sizeof target);
        // ENODATA means no redirect: the next layer is asked for the same name.
        if (got < 0 && errno != ENODATA) {
            return;
        }
        if (got > 0) {
            if (++redirects > kRedirectDepth) {
                return;
            }
            const QByteArray to(target, got);
            absoluteName = to.startsWith('/');
            // For "/a/b" a redirect "c" leads to "/a/c", while "/x/y" replaces the whole name. The
            // new name holds for all layers below.
            name = absoluteName ? to : parentOf(name) + '/' + to;
        }
    }
    // No layer holding the name: it lies in a renamed folder, whose
    // redirect this does not follow.
    file.dataKnown = held;
}

// Three answers: yes, no, or no value when the attribute cannot be read. Callers compare with true
// or false according to the side on which doubt should fall.
std::optional<bool> FileIdentityFinder::isMetacopy(const MountTable::Mount &mount,
                                                   const QByteArray &path) const {
    if (mount.userXattr || !mount.metacopy.value_or(metacopyByDefault_)) {
        // A user's overlay cannot have metacopy files; without the option an
        // overlay refuses to show those that its layers hold.
        return false;
    }
    if (!readsTrusted_) {
        return std::nullopt;
    }
    // A size of 0 asks only for the attribute's length, so an empty attribute counts as present
    // too.
    if (::lgetxattr(path.constData(), "trusted.overlay.metacopy", nullptr, 0) >= 0) {
        return true;
    }
    if (errno == ENODATA || errno == ENOTSUP) {
        return false;
    }
    return std::nullopt;
}

// Adds the layer files behind a merged path and, for layers that lie on overlays, the files behind
// those. Expects a real path, by which the mount is looked up.
void FileIdentityFinder::addLayerFiles(const QByteArray &realPath, int depth,
                                       std::vector<FileIdentity> &files) {
    const MountTable::Mount *mount = table_.mountOf(realPath);
    if (mount == nullptr || !mount->overlay) {
        return;
    }
    const std::vector<FileIdentity> hidden =
        hiddenFiles(*mount, entriesOf(*mount, MountTable::nameInLayers(*mount, realPath)));
    for (const QByteArray &layerPath : table_.layerPaths(realPath)) {
        struct stat st;
        const auto file = identityOf(layerPath, st);
        // A layer's file that cannot be examined is passed over like a hidden one.
        if (!file || std::find(hidden.begin(), hidden.end(), *file) != hidden.end()) {
            continue;
        }
        files.push_back(*file);
        if (depth > 0 && onOverlay(layerPath).value_or(false)) {
            const QByteArray real = realPathOf(layerPath);
            if (!real.isEmpty()) {
                addLayerFiles(real, depth - 1, files);
            }
        }
    }
}

// The opposite way to addLayerFiles(): from a layer's file to the merged names that show it.
// `identity` is the file at realPath, compared with what each overlay hides.
void FileIdentityFinder::addMergedFiles(const QByteArray &realPath, const FileIdentity &identity,
                                        int depth, std::vector<FileIdentity> &files) {
    for (const QByteArray &mergedPath : table_.mergedPaths(realPath)) {
        // A higher layer's file of that name hides this one there.
        const MountTable::Mount *mount = table_.mountOf(mergedPath);
        const std::vector<FileIdentity> hidden =
            hiddenFiles(*mount, entriesOf(*mount, MountTable::nameInLayers(*mount, mergedPath)));
        if (std::find(hidden.begin(), hidden.end(), identity) != hidden.end()) {
            continue;
        }
        struct stat st;
        if (const auto file = identityOf(mergedPath, st)) {
            files.push_back(*file);
            if (depth > 0) {
                // The merged file may lie in a layer of a further overlay, so the search goes on
                // from its own path and identity.
                addMergedFiles(mergedPath, *file, depth - 1, files);
            }
        }
    }
}

// Resolves the folder only and appends the name, so that many paths of one folder cost one
// realpath. That holds only for a last part that is no link, "." or ".."; those, and names
// directly in the root, are resolved whole.
QByteArray FileIdentityFinder::realPathOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = path.sliced(slash + 1);
    struct stat st;
    if (slash <= 0 || name.isEmpty() || name == "." || name == ".." ||
        ::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode)) {
        return realPath(path);
    }
    const QByteArray folder = path.first(slash);
    // A folder is never empty here, because slash > 0, so an empty lastFolder_ cannot match by
    // chance. A failed lookup is kept too, as an empty real folder.
    if (folder != lastFolder_) {
        lastFolder_ = folder;
        lastRealFolder_ = realPath(folder);
    }
    if (lastRealFolder_.isEmpty()) {
        return {};
    }
    // Appending '/' to the root would give "//name", which does not compare equal to other paths
    // of that file.
    return lastRealFolder_ == "/" ? "/" + name : lastRealFolder_ + '/' + name;
}
