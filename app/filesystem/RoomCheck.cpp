/*
 * Weighs the bytes that a merge will write against the free room and words a message when they do
 * not fit. finding sums the inputs, takes off what the old output holds, then asks statvfs;
 * anything unknown on the way ends it without a finding. The mount table is read only once the
 * room has proved too small, since it serves the message alone.
 */
#include "filesystem/RoomCheck.h"

#include "filesystem/MountTable.h"
#include "pathtext/PathCodec.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// What replacing the output gives back: the blocks it holds. No value when
// it exists and may not be replaced, or is no file that a write fills.
std::optional<std::uint64_t> freedByOutput(const QByteArray &output, bool overwrite) {
    struct stat st;
    if (::stat(output.constData(), &st) != 0) {
        // A missing output gives back nothing, which is a known 0; any other failure leaves the
        // amount unknown.
        return errno == ENOENT ? std::optional<std::uint64_t>(0) : std::nullopt;
    }
    if (!overwrite || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    // st_blocks counts units of 512 bytes whatever the file system's block size, so 8 blocks give
    // 4096 bytes. A sparse file thus counts for what it occupies, not for its length.
    return static_cast<std::uint64_t>(st.st_blocks) * 512;
}

// The mount table lists resolved paths, so a folder reached through a link must be resolved before
// it is looked up; where that fails, the name is used as given.
QByteArray realFolder(const QByteArray &folder) {
    char resolved[PATH_MAX];
    return ::realpath(folder.constData(), resolved) != nullptr ? QByteArray(resolved) : folder;
}

} // namespace

std::optional<QString> RoomCheck::finding(const QString &outputPath,
                                          const QList<std::optional<std::uint64_t>> &inputSizes,
                                          std::uint64_t separatorBytes, bool overwrite) {
    std::uint64_t written = separatorBytes;
    for (const std::optional<std::uint64_t> &size : inputSizes) {
        if (!size) {
            return std::nullopt;
        }
        written += *size;
    }
    const QByteArray output = PathCodec::encode(outputPath);
    const std::optional<std::uint64_t> freed = freedByOutput(output, overwrite);
    if (!freed) {
        return std::nullopt;
    }
    const QByteArray folder = PathCodec::encode(QFileInfo(outputPath).absolutePath());
    struct statvfs vfs;
    // Some file systems report no blocks at all; a free count of 0 there does not mean full.
    if (::statvfs(folder.constData(), &vfs) != 0 || vfs.f_blocks == 0) {
        return std::nullopt;
    }
    // A replaced output gives its blocks back before the merge writes.
    const std::uint64_t needed = written > *freed ? written - *freed : 0;
    // f_bavail counts in units of f_frsize, not f_bsize.
    const std::uint64_t free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    if (needed <= free) {
        return std::nullopt;
    }
    const QByteArray real = realFolder(folder);
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    const MountTable table =
        MountTable::parse(mounts.open(QIODevice::ReadOnly) ? mounts.readAll() : QByteArray());
    const MountTable::Mount *mount = table.mountOf(real);
    const QString mountPoint = PathCodec::decode(mount != nullptr ? mount->mountPoint : real);
    // Two sizes that round alike would read as room enough: more digits
    // then, and at last the bytes.
    QString neededText = fileManagerSize(needed);
    QString freeText = fileManagerSize(free);
    // With 1040000 needed and 1010000 free both read "1.0 MB"; two decimals give "1.04 MB" and
    // "1.01 MB", and the loop ends.
    for (int decimals = 2; neededText == freeText && decimals <= 3; ++decimals) {
        neededText = fileManagerSize(needed, decimals);
        freeText = fileManagerSize(free, decimals);
    }
    if (neededText == freeText) {
        neededText = QStringLiteral("%1 bytes").arg(needed);
        freeText = QStringLiteral("%1 bytes").arg(free);
    }
    // One arg call fills all three places in a single pass, so a "%1" in a mount point's name
    // stays as it is.
    return QStringLiteral("The merge writes %1; %2 is free on %3.")
        .arg(neededText, freeText, PathCodec::displayText(mountPoint));
}

QString RoomCheck::fileManagerSize(std::uint64_t bytes, int decimals) {
    if (bytes < 1000) {
        return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
    }
    static const char *const units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1000.0;
    int unit = 0;
    // 4200000000 bytes start as 4200000 kB and take two more divisions to 4.2 GB. The bound on
    // unit keeps the index inside the table.
    while (value >= 1000.0 && unit < 5) {
        value /= 1000.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', decimals).arg(QLatin1StringView(units[unit]));
}
