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
    struct Entry {
        std::uint32_t offset;
        std::uint16_t length;
        unsigned char type;
    };

    bool readListing();
    // The d_type of a name in the listing; nothing found is DT_UNKNOWN.
    unsigned char typeOf(QByteArrayView name) const;

    QByteArray folder_;
    bool listed_ = false;
    // The names one after another, the entries pointing into them, and an
    // open-addressing table whose slots hold the upper half of a name's hash
    // and its entry's number + 1 (0 for a free slot): most probes that miss
    // are told apart without reading the entry.
    QByteArray names_;
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> slots_;
};
