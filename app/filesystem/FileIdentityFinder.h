// The identities of the files that paths name, with those that a file has
// under an overlay's and its layers' names: the overlay shows a layer's file
// with a device of its own, and xino even renumbers its inode, so stat alone
// takes the two for different files. Built for one command, it reads the
// mount table once.
#pragma once

#include "FileIdentities.h"
#include "MountTable.h"

#include <QByteArray>

#include <optional>
#include <sys/types.h>
#include <vector>

class FileIdentityFinder {
public:
    // From this process's mount table.
    FileIdentityFinder();
    explicit FileIdentityFinder(MountTable table);

    // path: the file system's bytes. None for a path that cannot be examined.
    std::optional<FileIdentities> identitiesOf(const QByteArray &path);

private:
    // Overlays stack at most two deep; the bound also ends any cycle that a
    // changing mount table could show.
    static constexpr int kStackDepth = 4;

    // path's file in the layers below it, and in theirs.
    void addLayerFiles(const QByteArray &realPath, int depth, std::vector<FileIdentity> &files);
    // path's file as the overlays above it show it, and those above them.
    void addMergedFiles(const QByteArray &realPath, int depth, std::vector<FileIdentity> &files);
    // The path without links, "." or ".."; empty when it cannot be found. A
    // folder's is kept for its next file, the way a drop lists them.
    QByteArray realPathOf(const QByteArray &path);

    MountTable table_;
    // The devices that hold a layer: only their files need the mapping back.
    std::vector<dev_t> layerDevices_;
    QByteArray lastFolder_;
    QByteArray lastRealFolder_;
};
