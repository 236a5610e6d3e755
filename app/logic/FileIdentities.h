// What stat says of a path, with what tells whether writing one path may
// change the file of another that stat takes for a different one: a file
// seen through an overlay has the overlay's device, while its layer's folder
// shows the disk's; xino even renumbers its inode.
#pragma once

#include "logic/FileHandle.h"
#include "logic/FileIdentity.h"
#include "logic/FileLooks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A path that lies on an overlay.
struct OverlayFile {
    // The overlay's own device, as its folders show it.
    std::uint64_t overlayDevice = 0;
    // As the overlay reports it: its layer's file's inode, under xino with
    // the layer's index in the high bits.
    std::uint64_t inode = 0;
    // The devices of its layers' folders, and of theirs where a layer lies
    // on an overlay itself.
    std::vector<std::uint64_t> layerDevices;
    // False when a layer cannot be found again (a relative folder, one
    // renamed or reached through a link): then any other file system may
    // hold it.
    bool layersKnown = true;
    // The lower layer's file that writing this name would copy up, where the
    // mount table proves that no upper file of the name exists and that this
    // lower file is the topmost of the name; where that file lies on an
    // overlay itself, its layers' files too. Writing leaves them all alone.
    std::vector<FileIdentity> copiesUpFrom;
    // Where the layers span file systems: the layer file system that the
    // inode number belongs to, and the number on it. The name tells it: a
    // file shows its layer's own inode number with a device of the overlay's
    // for each layer file system, or under xino the layer file system's
    // index above the number.
    std::optional<FileIdentity> source;
    // The layers' files of this name that a higher layer's file hides.
    std::vector<FileIdentity> hiddenLayerFiles;
    // The overlay has data-only layers: their files show only as the data
    // of a metacopy file that redirects to them.
    bool hasDataLayers = false;
    // The data-only layers' files that hold this name's data, when known.
    std::vector<FileIdentity> dataFiles;
    // False when the redirects cannot be read (they need CAP_SYS_ADMIN) or
    // followed.
    bool dataKnown = true;
    // Where the layers cannot be found, for a regular file: the layer file
    // that the overlay's own handle of the name gives, where the kernel tells
    // it and the name's data can lie nowhere else but in a copy-up of it (no
    // metacopy, no data-only layers, no layer on an overlay or on a file
    // system without a UUID).
    std::optional<FileHandle> layerHandle;
    // Whether that file is the upper layer's: a file that no lower layer
    // holds. Otherwise it is the lower file that the name shows or that its
    // upper copy was copied up from.
    bool layerHandleIsUpper = false;
    // The upper layer's file system (its UUID), where a copy-up may hold the
    // data; all zeros when the overlay has no upper layer.
    std::array<unsigned char, 16> upperFileSystem{};
};

struct FileIdentities {
    FileIdentity file;
    // The device of the file system that the path lies on (an overlay's own
    // for a path on an overlay).
    std::uint64_t fileSystem = 0;
    // Its file under other names that the mount table shows: its layers'
    // files for an overlay's name, an overlay's names for a layer's file.
    std::vector<FileIdentity> aliases;
    std::optional<OverlayFile> overlay;
    // The overlays (by device) with a layer folder that holds the path, and
    // those with a data-only layer that does.
    std::vector<std::uint64_t> layerOf;
    std::vector<std::uint64_t> dataLayerOf;
    // What the file system is could not be told.
    bool undecided = false;
    // Its file system cannot vouch that another device or inode means
    // another file (FUSE, a network file system, an overlay on one).
    bool hidesIdentity = false;
    // For a regular, non-empty file.
    std::optional<FileLooks> looks;
    // A regular file's size; none for a FIFO, a device or a folder, whose
    // bytes cannot be told beforehand.
    std::optional<std::uint64_t> size;
    // A regular file that the system refuses this process to read: its copy
    // would fail after the files before it were written.
    bool readRefused = false;
    // For a file on no overlay while an overlay is mounted: its handle, read
    // when first asked; none when it cannot be read.
    std::function<std::optional<FileHandle>()> readHandle;

    // This path the output: whether writing it may change the file of
    // `input`. Two aliases alone do not make one file: two overlays may
    // share a lower layer, and writing through one leaves the other's files
    // alone. Where either file system hides identities, a file that looks
    // like the input (size, time, first and last bytes) is taken for it: an
    // identical copy there is refused too.
    bool mayOverwrite(const FileIdentities &input) const;
};
