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
    // A data-only layer's file shows only as the data of a metacopy file
    // that redirects to it, and its inode never shows.
    if (among(file.dataFiles, other.file)) {
        return true;
    }
    if (file.hasDataLayers && !file.dataKnown &&
        (!file.layersKnown || among(other.dataLayerOf, file.overlayDevice))) {
        return true;
    }
    // Inode numbers repeat across file systems: only a file system that may
    // hold a layer is compared.
    const bool mayHoldALayer = !file.layersKnown || among(file.layerDevices, other.fileSystem) ||
                               among(other.layerOf, file.overlayDevice);
    return mayHoldALayer && !among(file.hiddenLayerFiles, other.file) &&
           sameLayerInode(file.inode, other.file.inode);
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
    return among(aliases, input.file) || among(input.aliases, file) || layerAlias(*this, input) ||
           layerAlias(input, *this);
}
