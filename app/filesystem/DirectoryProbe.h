// Whether paths name directories, as stat says, with far fewer calls for the
// many paths of one folder that a drop brings. Paths cost one stat each until
// so many in a row lie in one folder that reading it once is cheaper: from
// then on each entry's type is taken from the listing, and only links,
// entries of unknown type and names that the listing lacks cost a stat of
// their own. A drop of a few files from a large folder never reads it. Told
// the drop's paths ahead, the probe reads a folder that enough of them lie in
// at the first of them, without the row of stats. Where a folder's size says
// nothing of its entries (overlay, FUSE, network file systems), only a row of
// many paths has it read. A large ext4 folder is read in ranges side by
// side, a thread each. A path that cannot be examined is told apart by the
// failure of the stat that it costs anyway.
#pragma once

#include "logic/DirectoryTest.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class DirectoryProbe {
public:
    // path: the file system's bytes.
    DirectoryTest directoryTest(const QByteArray &path);
    // The paths to be asked about next, in that order. The answers are the
    // same with or without; asked about in another order, the probe stops
    // following them.
    void expect(std::span<const std::u16string> paths);
    // Forgets the folder listing, which only holds while nothing else runs,
    // and what it was told to expect.
    void forget();
    bool holdsListing() const { return listed_; }

    // What the listing held says of a path without calling the system, from
    // any thread as long as nothing changes the probe: Answered (answer set),
    // Unlisted for a path of the listed folder that costs a stat of its own
    // in directoryTest (a link, an entry of unknown type, a name the listing
    // lacks), Elsewhere for any other path or with no listing held.
    enum class Listed { Answered, Unlisted, Elsewhere };
    Listed listedTest(QByteArrayView path, DirectoryTest &answer) const;
    // The entries of the listing held, "." and ".." among them.
    std::size_t listedEntries() const { return listed_ ? listedEntries_ : 0; }

    // The fewest paths in a row in one folder that have it read, however
    // small the folder.
    static constexpr int kPathsWorthAListing = 64;
    // A larger folder is read only once the paths asked about in a row reach
    // its size in bytes divided by this, about one path in thirty of its
    // entries: a few paths never pay for a large folder, and a drop of all of
    // them costs little more than the listing alone.
    static constexpr qint64 kFolderBytesPerPath = 1024;
    // The fewest paths in a row that have a folder read on a file system
    // whose folder sizes do not grow with their entries: an overlay's merged
    // folder reports its upper folder's size and builds its whole merged
    // listing at the first read, a FUSE or network folder may be any size.
    static constexpr int kPathsWorthAnUnsizedListing = 1024;
    // A folder that can be read in parts side by side is, one part for
    // every so many of its bytes (about 3000 entries of ext4), in as many
    // parts as the process has cores, up to the most.
    static constexpr qint64 kFolderBytesPerPart = 128 * 1024;
    static constexpr int kMostListingParts = 8;

private:
    // One slot of the open-addressing table: the upper half of the name's
    // hash, where the name starts in names_ and how long it is, and its
    // d_type. A slot with length 0 is free (no entry has an empty name).
    struct Slot {
        std::uint32_t tag;
        std::uint32_t offset;
        std::uint16_t length;
        unsigned char type;
    };

    // A row of paths in one folder that the probe was told of.
    struct ExpectedRow {
        QByteArray folder;
        qint64 paths;
    };

    void leaveFolder();
    void enterFolder(QByteArrayView folder);
    // Whether the paths asked about so far, the last one included, or those
    // expected in this row, pay for reading their folder.
    bool listingPays();
    // The paths in a row that pay for reading folder_ by its size; -1 when
    // it cannot be examined.
    qint64 worthListingBySize() const;
    bool readListing();
    // The d_type of a name in the listing; nothing found is DT_UNKNOWN.
    unsigned char typeOf(QByteArrayView name) const;

    QByteArray folder_;
    // Paths asked about in a row in folder_, and how many it takes to read
    // it (found once the fewest are reached; -1 once the folder cannot be
    // read).
    qint64 asked_ = 0;
    qint64 expectedInRow_ = 0;
    qint64 worthListing_ = 0;
    bool listed_ = false;
    std::size_t listedEntries_ = 0;
    // The names one after another, and the table that finds them: a probe
    // reads its slot and, for the right one, the name; nothing else.
    QByteArray names_;
    std::vector<Slot> slots_;
    // The rows still to come of what the probe was told to expect.
    std::vector<ExpectedRow> expected_;
    std::size_t nextExpected_ = 0;
};
