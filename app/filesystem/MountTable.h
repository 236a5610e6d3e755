// The mounts that /proc/self/mountinfo lists, as far as finding one file
// under an overlay's and its layers' names needs them: where each mount
// stands, which folder of its file system it shows, and for an overlay the
// folders of its layers. Paths are the file system's bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MountTable {
public:
    struct Layer {
        enum class Kind { Upper, Lower, DataOnly };

        // As the overlay was mounted with it, its escapes undone.
        QByteArray path;
        // Where it is now, links resolved; empty when it cannot be found.
        QByteArray realPath;
        Kind kind = Kind::Lower;

        // Whether its name still leads to it: a name through a link, or one
        // that no longer resolves, may lead elsewhere now (a link retargeted,
        // a folder renamed) or nowhere.
        bool found() const { return !realPath.isEmpty() && realPath == path; }
    };

    struct Mount {
        QByteArray mountPoint;
        // The folder of the mounted file system that shows at mountPoint:
        // "/" for all of it, deeper for a bind mount of a part.
        QByteArray root;
        // The mounted file system's device, as stat gives it for its folders.
        std::uint64_t device = 0;
        // Its file system's type, as mountinfo names it.
        QByteArray type;
        bool overlay = false;
        // The upper layer first, then the lower ones from the top, the
        // data-only ones last. Relative folders are left out: they cannot
        // be found again.
        QList<Layer> layers;
        // False when a layer was left out.
        bool allLayersNamed = true;
        // An upper layer was given, named or not.
        bool hasUpper = false;
        // Data-only layers were given, named or not.
        bool dataLayers = false;
        // The overlay's metacopy and userxattr options; no value when the
        // metacopy option is not shown, so that the module's default holds.
        std::optional<bool> metacopy;
        bool userXattr = false;

        // Whether every layer is named and found.
        bool layersFound() const;
        // Whether its device and inode numbers may differ from those of the
        // same file under another name: FUSE may number a passthrough's files
        // afresh, and a network file system's files live on a server that
        // other names may reach another way.
        bool hidesIdentities() const;
    };

    // Lines that do not read as mounts are left out.
    static MountTable parse(QByteArrayView mountinfo);

    // Finds each layer's folder as it is now; until then a layer is taken to
    // be where its path says.
    void resolveLayers(const std::function<QByteArray(const QByteArray &)> &realPath);

    const std::vector<Mount> &mounts() const { return mounts_; }
    bool hasOverlays() const;
    // Whether an overlay has a layer that is not named or not found.
    bool hasUnfoundLayers() const;

    // For an absolute path without links, "." or "..": the same name in each
    // found layer of the overlay that the path lies on, top first; none when
    // its mount is no overlay. Data-only layers hold no names of the overlay.
    QList<QByteArray> layerPaths(QByteArrayView path) const;
    // The same kind of path inside a found layer of mounted overlays: its
    // name under each mount of each such overlay that shows it.
    QList<QByteArray> mergedPaths(QByteArrayView path) const;

    // The mount that a path lies on: the last one mounted at the deepest
    // folder that holds the path.
    const Mount *mountOf(QByteArrayView path) const;
    // The path's name inside its mount's layers ("" or starting with '/'):
    // what follows a layer's folder.
    static QByteArray nameInLayers(const Mount &mount, QByteArrayView path);
    // A layer's folder followed by a name from nameInLayers.
    static QByteArray inLayer(const Layer &layer, QByteArrayView name);
    // Whether folder is path or one of the folders that hold it.
    static bool holds(QByteArrayView folder, QByteArrayView path);

private:
    std::vector<Mount> mounts_;
};
