// Whether the output's file system has room for what a merge writes, asked
// before the merge so that a long one does not fail at the end. Counted as a
// file manager shows sizes (decimal units), and as statvfs gives the room an
// unprivileged user may take.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class RoomCheck {
public:
    // What the merge writes, less what replacing the output gives back, set
    // beside the room on the output's file system: inputSizes holds each
    // input's size (none where it cannot be known: a FIFO, a device),
    // separatorBytes the separator blocks'. A finding only where all of that
    // is known, the file system tells its room and has too little; none where
    // the output exists and may not be replaced, for its open fails first.
    // It names the mount point that /proc/self/mountinfo gives the folder.
    static std::optional<QString> finding(const QString &outputPath,
                                          const QList<std::optional<std::uint64_t>> &inputSizes,
                                          std::uint64_t separatorBytes, bool overwrite);

    // "512 bytes", "4.2 GB": as GNOME's and KDE's file managers write sizes.
    static QString fileManagerSize(std::uint64_t bytes, int decimals = 1);
};
