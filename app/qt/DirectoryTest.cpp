/*
 * Each answer depends on the folder kept from the call before. A path in a new folder drops the
 * old listing and costs one stat; the next path in that folder makes readListing fill names_ and
 * types_, and later ones are looked up there by bare name. Paths that alternate between two
 * folders therefore never reach a listing.
 */
#include "DirectoryTest.h"

#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool statSaysDirectory(const QByteArray &path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool DirectoryTest::isDirectory(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || slash == path.size() - 1) {
        return statSaysDirectory(path);
    }
    // "/a/b" gives the folder "/a" and the name "b"; "/etc" has its slash at 0, so the folder is
    // the root itself.
    const QByteArray folder = slash == 0 ? QByteArray("/") : path.first(slash);
    if (folder != folder_) {
        // A lone path is cheaper to examine than its folder to read.
        forget();
        folder_ = folder;
        return statSaysDirectory(path);
    }
    if (!listed_ && !readListing()) {
        return statSaysDirectory(path);
    }
    const auto entry = types_.find(std::string_view(
        path.constData() + slash + 1, static_cast<std::size_t>(path.size() - slash - 1)));
    if (entry == types_.end()) {
        return statSaysDirectory(path);
    }
    switch (entry->second) {
    case DT_DIR:
        return true;
    // The listing tells a link's own type, but stat follows the link, so only stat knows whether
    // it leads to a directory.
    case DT_LNK:
    case DT_UNKNOWN:
        return statSaysDirectory(path);
    default:
        return false;
    }
}

void DirectoryTest::forget() {
    folder_.clear();
    listed_ = false;
    // The keys of types_ are views into names_, so they go first.
    types_.clear();
    names_.clear();
}

bool DirectoryTest::readListing() {
    DIR *dir = ::opendir(folder_.constData());
    if (dir == nullptr) {
        return false;
    }
    // First the names into one buffer, then the table pointing into it: the
    // buffer must not move once the table refers to it.
    std::vector<std::pair<qsizetype, unsigned char>> entries;
    while (const dirent *entry = ::readdir(dir)) {
        entries.emplace_back(names_.size(), entry->d_type);
        names_.append(entry->d_name);
        names_.append('\0');
    }
    ::closedir(dir);
    types_.reserve(entries.size());
    for (const auto &[offset, type] : entries) {
        const char *name = names_.constData() + offset;
        types_.emplace(std::string_view(name), type);
    }
    listed_ = true;
    return true;
}
