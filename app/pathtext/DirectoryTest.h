// Whether paths name directories, as stat says, with far fewer calls for the
// many paths of one folder that a drop brings: from the second path in a row
// in the same folder on, the folder is read once and each entry's type taken
// from the listing; only links, entries of unknown type and names that the
// listing lacks cost a stat of their own.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <vector>

class DirectoryTest {
public:
    // path: the file system's bytes. A path that cannot be examined is no
    // directory.
    bool isDirectory(const QByteArray &path);
    // Forgets the folder listing, which only holds while nothing else runs.
    void forget();
    bool holdsListing() const { return listed_; }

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

    bool readListing();
    // The d_type of a name in the listing; nothing found is DT_UNKNOWN.
    unsigned char typeOf(QByteArrayView name) const;

    QByteArray folder_;
    bool listed_ = false;
    // The names one after another, and the table that finds them: a probe
    // reads its slot and, for the right one, the name; nothing else.
    QByteArray names_;
    std::vector<Slot> slots_;
};
