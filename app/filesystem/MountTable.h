// The mounts that /proc/self/mountinfo lists, as far as finding one file
// under an overlay's and its layers' names needs them: where each mount
// stands, which folder of its file system it shows, and for an overlay the
// folders of its layers. Paths are the file system's bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <vector>

class MountTable {
public:
    struct Layer {
        // As the overlay was mounted with it, its escapes undone.
        QByteArray path;
        // Where it is now, links resolved; empty when it cannot be found.
        QByteArray realPath;
    };

    struct Mount {
        QByteArray mountPoint;
        // The folder of the mounted file system that shows at mountPoint:
        // "/" for all of it, deeper for a bind mount of a part.
        QByteArray root;
        bool overlay = false;
        // The upper layer first, then the lower ones from the top, the
        // data-only ones last. Relative folders are left out: they cannot
        // be found again.
        QList<Layer> layers;
    };

    // Lines that do not read as mounts are left out.
    static MountTable parse(QByteArrayView mountinfo);

    // Finds each layer's folder as it is now; until then a layer is taken to
    // be where its path says.
    void resolveLayers(const std::function<QByteArray(const QByteArray &)> &realPath);

    const std::vector<Mount> &mounts() const { return mounts_; }
    bool hasOverlays() const;

    // For an absolute path without links, "." or "..": the same name in each
    // layer of the overlay that the path lies on, top first; none when its
    // mount is no overlay.
    QList<QByteArray> layerPaths(QByteArrayView path) const;
    // The same kind of path inside a layer of mounted overlays: its name under
    // each mount of each such overlay that shows it.
    QList<QByteArray> mergedPaths(QByteArrayView path) const;

private:
    // The mount that a path lies on: the last one mounted at the deepest
    // folder that holds the path.
    const Mount *mountOf(QByteArrayView path) const;

    std::vector<Mount> mounts_;
};
