// Whether paths name directories, as stat says, with far fewer calls for the
// many paths of one folder that a drop brings: from the second path in a row
// in the same folder on, the folder is read once and each entry's type taken
// from the listing; only links, entries of unknown type and names that the
// listing lacks cost a stat of their own.
#pragma once

#include <QByteArray>

#include <string_view>
#include <unordered_map>

class DirectoryTest {
public:
    // path: the file system's bytes. A path that cannot be examined is no
    // directory.
    bool isDirectory(const QByteArray &path);
    // Forgets the folder listing, which only holds while nothing else runs.
    void forget();
    bool holdsListing() const { return listed_; }

private:
    bool readListing();

    QByteArray folder_;
    bool listed_ = false;
    // The names point into names_.
    QByteArray names_;
    std::unordered_map<std::string_view, unsigned char> types_;
};
