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
    // What the merge writes beside the output: each input's size (none where
    // it cannot be known: a FIFO, a device) and the separator blocks' bytes.
    // A finding only when that is known, the output's file system says how
    // much room it has and has too little; none where the output exists and
    // may not be replaced, for its open fails first. It names the mount
    // point that /proc/self/mountinfo gives the output's folder.
    static std::optional<QString> finding(const QString &outputPath,
                                          const QList<std::optional<std::uint64_t>> &inputSizes,
                                          std::uint64_t separatorBytes, bool overwrite);

    // "512 bytes", "4.2 GB": as GNOME's and KDE's file managers write sizes.
    static QString fileManagerSize(std::uint64_t bytes, int decimals = 1);
};
