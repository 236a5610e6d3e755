// The identities of the files that paths name, with what tells a file under
// an overlay's and its layers' names: the overlay shows a layer's file with a
// device of its own, and xino even renumbers its inode, so stat alone takes
// the two for different files. Built for one command, it reads the mount
// table once. It keeps no state beyond itself, so that it may run on any
// thread.
#pragma once

#include "filesystem/MountTable.h"
#include "logic/FileIdentities.h"

#include <QByteArray>

#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

class FileIdentityFinder {
public:
    // From this process's mount table and privileges.
    FileIdentityFinder();
    // readsTrustedAttributes: whether the overlay's trusted.overlay.*
    // attributes can be read in its layers (CAP_SYS_ADMIN in the first user
    // namespace); metacopyByDefault: the overlay module's default.
    FileIdentityFinder(MountTable table, bool readsTrustedAttributes, bool metacopyByDefault);

    // path: the file system's bytes. None for a path that cannot be examined.
    std::optional<FileIdentities> identitiesOf(const QByteArray &path);

private:
    // Overlays stack at most two deep; the bound also ends any cycle that a
    // changing mount table could show.
    static constexpr int kStackDepth = 4;
    // Metacopy files that redirect to others, followed at most this far.
    static constexpr int kRedirectDepth = 8;

    // One name in one layer of an overlay.
    struct LayerEntry {
        const MountTable::Layer *layer = nullptr;
        QByteArray path;
        // 0 when lstat found an entry, otherwise its errno; -1 for a layer
        // that cannot be found.
        int error = -1;
        struct stat st {};
    };

    std::vector<LayerEntry> entriesOf(const MountTable::Mount &mount, const QByteArray &name) const;
    OverlayFile overlayFileOf(const QByteArray &realPath, const struct stat &st);
    void addLayerDevices(const MountTable::Mount &mount, int depth, OverlayFile &file);
    // The files of the entries that a higher layer's entry hides.
    std::vector<FileIdentity> hiddenFiles(const MountTable::Mount &mount,
                                          const std::vector<LayerEntry> &entries) const;
    std::vector<FileIdentity> copiedUpFrom(const MountTable::Mount &mount,
                                           const std::vector<LayerEntry> &entries);
    void findDataFiles(const MountTable::Mount &mount, QByteArray name, OverlayFile &file) const;
    // Whether a layer's regular file is a metacopy, whose data lies below;
    // none when that cannot be told.
    std::optional<bool> isMetacopy(const MountTable::Mount &mount, const QByteArray &path) const;
    // path's file in the layers below it, and in theirs.
    void addLayerFiles(const QByteArray &realPath, int depth, std::vector<FileIdentity> &files);
    // path's file as the overlays above it show it, and those above them.
    void addMergedFiles(const QByteArray &realPath, const FileIdentity &identity, int depth,
                        std::vector<FileIdentity> &files);
    // The path without links, "." or ".."; empty when it cannot be found. A
    // folder's is kept for its next file, the way a drop lists them.
    QByteArray realPathOf(const QByteArray &path);

    MountTable table_;
    bool readsTrusted_;
    bool metacopyByDefault_;
    // The devices that hold a layer: only their files need the mapping back.
    std::vector<dev_t> layerDevices_;
    QByteArray lastFolder_;
    QByteArray lastRealFolder_;
};
