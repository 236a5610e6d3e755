/*
 * Parses mountinfo text into mounts and translates absolute paths between an overlay and the
 * folders of its layers. parse fills the table, resolveLayers may then replace each layer's real
 * path, and the lookups read that state, so resolving later changes their answers. layerPaths goes
 * down, from a path on an overlay to its name in each layer; mergedPaths goes up, from a path in a
 * layer to its names under the mounts. Both rest on the small path helpers, which expect folders
 * without trailing slashes, and both use mountOf to decide which mount shows a path.
 */
#include "filesystem/MountTable.h"

#include <algorithm>
#include <iterator>

#include <sys/sysmacros.h>

namespace {

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The kernel writes a space, tab, newline, backslash and, inside options, a
// comma or an equals sign as a backslash and three octal digits.
QByteArray undoOctalEscapes(QByteArrayView text) {
    QByteArray plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The text \040 becomes (0 << 6) | (4 << 3) | 0 = 32, a space. A backslash without three
        // octal digits after it is kept as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && isOctalDigit(text[i + 1]) &&
            isOctalDigit(text[i + 2]) && isOctalDigit(text[i + 3])) {
            plain += static_cast<char>(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) |
                                       (text[i + 3] - '0'));
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Overlay's own escape in its folder options: a backslash takes the next
// character as it stands, so that a folder's name may hold ':' or ','.
QByteArray undoOverlayEscapes(QByteArrayView text) {
    QByteArray plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

// The folders of a lowerdir option: separated by unescaped colons, the
// data-only layers after a double one. Tells whether there was one.
bool splitLowerFolders(QByteArrayView text, QList<QByteArray> &lower, QList<QByteArray> &data) {
    // The text /a\:b:/c::/d gives /a:b and /c as lower and /d as data. Once a double colon has
    // switched the list, later single colons keep adding to data; empty pieces are dropped.
    QList<QByteArray> *folders = &lower;
    QByteArray folder;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            folder += text[++i];
        } else if (text[i] == ':') {
            if (!folder.isEmpty()) {
                folders->append(folder);
            }
            folder.clear();
            if (i + 1 < text.size() && text[i + 1] == ':') {
                folders = &data;
                ++i;
            }
        } else {
            folder += text[i];
        }
    }
    if (!folder.isEmpty()) {
        folders->append(folder);
    }
    return folders == &data;
}

// The root's own slash stays. Other folders lose theirs because holdsPath looks for a slash right
// after the folder's length.
QByteArray withoutTrailingSlashes(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/')) {
        path.chop(1);
    }
    return path;
}

// realPath starts equal to path, so a layer counts as found until resolveLayers says otherwise. A
// relative or empty folder is not stored, only noted in allLayersNamed.
void addLayer(MountTable::Mount &mount, QByteArray path, MountTable::Layer::Kind kind) {
    if (path.startsWith('/')) {
        path = withoutTrailingSlashes(std::move(path));
        mount.layers.append({path, path, kind});
    } else {
        mount.allLayersNamed = false;
    }
}

// "major:minor" as stat's device number; 0 when it does not read as one.
std::uint64_t deviceOf(QByteArrayView text) {
    // Without a colon this is -1: max keeps first() in range, sliced(0) takes the whole text, and
    // the test for colon > 0 makes the result 0.
    const qsizetype colon = text.indexOf(':');
    bool majorRead = false;
    bool minorRead = false;
    const unsigned major = text.first(std::max<qsizetype>(colon, 0)).toUInt(&majorRead);
    const unsigned minor = text.sliced(colon + 1).toUInt(&minorRead);
    return colon > 0 && majorRead && minorRead ? makedev(major, minor) : 0;
}

// The folder /a/b holds /a/b and /a/b/c but not /a/bc, as a slash must follow the folder's name.
// The root needs its own case, since its name already ends in that slash.
bool holdsPath(QByteArrayView folder, QByteArrayView path) {
    if (folder == "/") {
        return path.startsWith('/');
    }
    return path.startsWith(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The part of path below folder, "" or starting with '/'.
QByteArrayView below(QByteArrayView folder, QByteArrayView path) {
    // folder must hold path; with a shorter path the slice would be out of range.
    return folder == "/" ? path : path.sliced(folder.size());
}

// folder followed by rest, "" or starting with '/'; a lone "/" is no rest.
QByteArray joined(QByteArrayView folder, QByteArrayView rest) {
    if (rest.isEmpty() || rest == "/") {
        return folder.toByteArray();
    }
    // The root's slash is not repeated, or / and /x would give //x.
    return folder == "/" ? rest.toByteArray() : folder.toByteArray().append(rest);
}

void readOverlayOptions(MountTable::Mount &mount, QByteArrayView options) {
    using Kind = MountTable::Layer::Kind;
    // Collected first and added below as upper, lower, data, because layers must run from the top
    // whatever order the options come in.
    QByteArray upper;
    QList<QByteArray> lower;
    QList<QByteArray> data;
    for (QByteArrayView option : QByteArrayView(options).toByteArray().split(',')) {
        if (option == "userxattr") {
            mount.userXattr = true;
        }
        const qsizetype equals = option.indexOf('=');
        if (equals < 0) {
            continue;
        }
        const QByteArrayView key = option.first(equals);
        // The kernel's escapes come off first, then overlay's: \134: turns into \: and then into a
        // colon within the name. The split at commas has to come before both, or a comma in a
        // folder's name would end the option.
        const QByteArray value = undoOctalEscapes(option.sliced(equals + 1));
        if (key == "upperdir") {
            upper = undoOverlayEscapes(value);
        } else if (key == "lowerdir") {
            if (splitLowerFolders(value, lower, data)) {
                mount.dataLayers = true;
            }
        } else if (key == "lowerdir+") {
            // Added one by one, these folders carry no escapes of overlay's.
            lower.append(value);
        } else if (key == "datadir+") {
            mount.dataLayers = true;
            data.append(value);
        } else if (key == "metacopy") {
            mount.metacopy = value == "on";
        }
    }
    if (!upper.isEmpty()) {
        mount.hasUpper = true;
        addLayer(mount, upper, Kind::Upper);
    }
    for (QByteArray &folder : lower) {
        addLayer(mount, std::move(folder), Kind::Lower);
    }
    for (QByteArray &folder : data) {
        addLayer(mount, std::move(folder), Kind::DataOnly);
    }
}

} // namespace

MountTable MountTable::parse(QByteArrayView mountinfo) {
    MountTable table;
    for (QByteArrayView line : mountinfo.toByteArray().split('\n')) {
        const QList<QByteArray> fields = line.toByteArray().split(' ');
        // Id, parent, device, root, mount point, options, optional fields
        // up to "-", then the type, the source and the super block's options.
        const qsizetype dash = fields.indexOf("-", 6);
        // The search starts at index 6, past the fixed fields, so a lone - among them is not taken
        // for the separator. A type must follow it.
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size()) {
            continue;
        }
        Mount mount;
        mount.root = withoutTrailingSlashes(undoOctalEscapes(fields[3]));
        mount.mountPoint = withoutTrailingSlashes(undoOctalEscapes(fields[4]));
        if (!mount.root.startsWith('/') || !mount.mountPoint.startsWith('/')) {
            continue;
        }
        mount.device = deviceOf(fields[2]);
        mount.type = fields[dash + 1];
        mount.overlay = mount.type == "overlay";
        if (mount.overlay && dash + 3 < fields.size()) {
            readOverlayOptions(mount, fields[dash + 3]);
        }
        table.mounts_.push_back(std::move(mount));
    }
    return table;
}

// Each realPath is worked out afresh from path, so this can be called again after links or folders
// change. An empty answer, or one other than path, makes found() false.
void MountTable::resolveLayers(const std::function<QByteArray(const QByteArray &)> &realPath) {
    for (Mount &mount : mounts_) {
        for (Layer &layer : mount.layers) {
            layer.realPath = realPath(layer.path);
        }
    }
}

bool MountTable::Mount::layersFound() const {
    if (!allLayersNamed) {
        return false;
    }
    for (const Layer &layer : layers) {
        if (!layer.found()) {
            return false;
        }
    }
    return true;
}

bool MountTable::Mount::hidesIdentities() const {
    // sshfs, bindfs and the like show as fuse.NAME; virtiofs speaks FUSE too.
    static const QByteArrayView kTypes[] = {"fuse", "fuseblk", "virtiofs", "nfs",   "nfs4",
                                            "cifs", "smb3",    "smbfs",    "9p",    "ceph",
                                            "afs",  "lustre",  "coda",     "vboxsf"};
    return type.startsWith("fuse.") ||
           std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool MountTable::holds(QByteArrayView folder, QByteArrayView path) {
    return holdsPath(folder, path);
}

QByteArray MountTable::nameInLayers(const Mount &mount, QByteArrayView path) {
    // With the root /sub mounted at /m, /m/x gives /sub/x, as layers are laid out from the
    // overlay's own root and not from the mount point. A lone slash becomes empty, so that nothing
    // is added to a layer's folder.
    const QByteArray inside = joined(mount.root, below(mount.mountPoint, path));
    return inside == "/" ? QByteArray() : inside;
}

QByteArray MountTable::inLayer(const Layer &layer, QByteArrayView name) {
    return joined(layer.realPath, name);
}

bool MountTable::hasOverlays() const {
    for (const Mount &mount : mounts_) {
        if (mount.overlay) {
            return true;
        }
    }
    return false;
}

bool MountTable::hasUnfoundLayers() const {
    return std::any_of(mounts_.begin(), mounts_.end(),
                       [](const Mount &mount) { return mount.overlay && !mount.layersFound(); });
}

const MountTable::Mount *MountTable::mountOf(QByteArrayView path) const {
    const Mount *found = nullptr;
    for (const Mount &mount : mounts_) {
        // The >= lets a later mount at the same folder win, as it covers the earlier one. Two
        // folders of equal length that both hold the path are the same folder.
        if (holds(mount.mountPoint, path) &&
            (found == nullptr || mount.mountPoint.size() >= found->mountPoint.size())) {
            found = &mount;
        }
    }
    return found;
}

// The paths are built from names alone; no layer is asked whether it has the file.
QList<QByteArray> MountTable::layerPaths(QByteArrayView path) const {
    QList<QByteArray> paths;
    const Mount *mount = mountOf(path);
    if (mount == nullptr || !mount->overlay) {
        return paths;
    }
    const QByteArray inside = nameInLayers(*mount, path);
    for (const Layer &layer : mount->layers) {
        if (layer.found() && layer.kind != Layer::Kind::DataOnly) {
            paths.append(inLayer(layer, inside));
        }
    }
    return paths;
}

QList<QByteArray> MountTable::mergedPaths(QByteArrayView path) const {
    QList<QByteArray> paths;
    for (const Mount &mount : mounts_) {
        for (const Layer &layer : mount.layers) {
            if (!layer.found() || layer.kind == Layer::Kind::DataOnly ||
                !holds(layer.realPath, path)) {
                continue;
            }
            // For a layer at /l and the overlay's folder /sub mounted at /m, /l/sub/f gives /sub/f
            // here and /m/f as merged. /l/other lies outside /sub, so this mount does not show it.
            const QByteArray inside = joined("/", below(layer.realPath, path));
            if (!holds(mount.root, inside)) {
                continue;
            }
            QByteArray merged = joined(mount.mountPoint, below(mount.root, inside));
            // A mount deeper inside the overlay's would hide the name.
            if (mountOf(merged) == &mount) {
                paths.append(std::move(merged));
            }
        }
    }
    return paths;
}
