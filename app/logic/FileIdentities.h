// What stat says of a path, with the identities that its file has under
// other names that stat cannot tell apart: a file seen through an overlay has
// the overlay's device, while its layer's folder shows the disk's.
#pragma once

#include "FileIdentity.h"

#include <algorithm>
#include <vector>

struct FileIdentities {
    FileIdentity file;
    std::vector<FileIdentity> aliases;

    // One path's file reached under the other's name. Two aliases alone do
    // not make one file: two overlays may share a lower layer, and writing
    // through one leaves the other's files alone.
    bool sameFileAs(const FileIdentities &other) const {
        auto among = [](const std::vector<FileIdentity> &list, const FileIdentity &identity) {
            return std::find(list.begin(), list.end(), identity) != list.end();
        };
        return file == other.file || among(aliases, other.file) || among(other.aliases, file);
    }
};
