// The kernel's file handles of files and of an overlay's names, where its
// layers cannot be found by their folders (relative ones, renamed ones): the
// overlay's handle of a name holds its layer file's handle and the layer's
// UUID, which tells that file apart from one on another file system with the
// same inode number. Linux 6.6 first gave such handles without NFS export,
// 6.9 the UUID of a file system that keeps one; older kernels tell nothing.
#pragma once

#include "filesystem/MountTable.h"
#include "logic/FileHandle.h"
#include "logic/FileIdentities.h"

#include <QByteArray>

#include <optional>

namespace FileHandles {

// A regular file's handle, its UUID from its folder's file system; none for a
// link or for what cannot be read.
std::optional<FileHandle> of(const QByteArray &path);

// Fills file's layerHandle, layerHandleIsUpper and upperFileSystem for the
// regular file at realPath on `mount`, where the overlay tells them and the
// name's data can lie nowhere else; leaves them as they are otherwise.
void findLayerFile(const MountTable::Mount &mount, bool metacopyByDefault,
                   const QByteArray &realPath, OverlayFile &file);

} // namespace FileHandles
