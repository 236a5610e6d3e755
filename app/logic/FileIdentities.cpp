#include "logic/FileIdentities.h"

#include <algorithm>

namespace {

template <typename T> bool among(const std::vector<T> &list, const T &value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// xino puts the layer's index above the layer's inode, from bit 32 at the
// lowest; below it the overlay's inode is the layer's own.
bool sameLayerInode(std::uint64_t overlayInode, std::uint64_t layerInode) {
    if (overlayInode == layerInode) {
        return true;
    }
    for (int shift = 32; shift < 64; ++shift) {
        const std::uint64_t low = (std::uint64_t{1} << shift) - 1;
        if ((layerInode & ~low) == 0 && (overlayInode & low) == layerInode) {
            return true;
        }
    }
    return false;
}

// Whether `other`, on no overlay, is neither the layer file that the
// overlay's handle gives nor, where that is a lower one, a copy of it in the
// upper layer: it lies on another file system than the upper layer's.
bool apartFromTheLayerFile(const OverlayFile &file, const FileIdentities &other) {
    if (other.overlay || !other.readHandle) {
        return false;
    }
    const std::optional<FileHandle> handle = other.readHandle();
    if (!handle || !handle->fileSystemKnown()) {
        return false;
    }
    const FileHandle &layer = *file.layerHandle;
    const bool sameFile = handle->type == layer.type && handle->bytes == layer.bytes &&
                          handle->fileSystem == layer.fileSystem;
    return !sameFile && (file.layerHandleIsUpper || handle->fileSystem != file.upperFileSystem);
}

// A copied-up file shows the inode number of the lower file it came from,
// but its upper copy's size and times: where the layers cannot be found, a
// file of exactly those may be that copy.
bool mayBeItsUpperCopy(const FileIdentities &onOverlay, const FileIdentities &other) {
    const std::optional<FileLooks> &looks = onOverlay.looks;
    return !onOverlay.overlay->layersKnown && looks && other.looks && looks->changed != 0 &&
           looks->size == other.looks->size && looks->modified == other.looks->modified &&
           looks->changed == other.looks->changed;
}

// `onOverlay` lies on an overlay; whether `other`, elsewhere, may be its
// file in a layer.
bool layerAlias(const FileIdentities &onOverlay, const FileIdentities &other) {
    if (!onOverlay.overlay) {
        return false;
    }
    const OverlayFile &file = *onOverlay.overlay;
    if (other.fileSystem == file.overlayDevice) {
        return false;
    }
    if (mayBeItsUpperCopy(onOverlay, other)) {
        return true;
    }
    // A data-only layer's file shows only as the data of a metacopy file
    // that redirects to it, and its inode never shows.
    if (among(file.dataFiles, other.file)) {
        return true;
    }
    if (file.hasDataLayers && !file.dataKnown &&
        (!file.layersKnown || among(other.dataLayerOf, file.overlayDevice))) {
        return true;
    }
    // Only the file of the number on the layer file system that the name
    // tells may be it.
    if (file.source && !among(other.layerOf, file.overlayDevice)) {
        return other.file == *file.source && !among(file.hiddenLayerFiles, other.file);
    }
    // Inode numbers repeat across file systems: only a file system that may
    // hold a layer is compared.
    const bool mayHoldALayer = !file.layersKnown || among(file.layerDevices, other.fileSystem) ||
                               among(other.layerOf, file.overlayDevice);
    if (!mayHoldALayer || among(file.hiddenLayerFiles, other.file) ||
        !sameLayerInode(file.inode, other.file.inode)) {
        return false;
    }
    // The same number on a file system that may hold a layer: where the
    // layers cannot be found, the overlay's handle may still tell them apart.
    return !file.layerHandle || !apartFromTheLayerFile(file, other);
}

} // namespace

bool FileIdentities::mayOverwrite(const FileIdentities &input) const {
    if (file == input.file) {
        return true;
    }
    // Writing a name that only a lower layer holds copies that file up
    // first and leaves the layer as it was.
    if (overlay && among(overlay->copiesUpFrom, input.file)) {
        return false;
    }
    if (undecided || input.undecided) {
        return true;
    }
    if (among(aliases, input.file) || among(input.aliases, file) || layerAlias(*this, input) ||
        layerAlias(input, *this)) {
        return true;
    }
    return (hidesIdentity || input.hidesIdentity) && looks && input.looks &&
           looks->mayBeTheSameAs(*input.looks);
}
