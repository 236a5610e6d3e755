#include "filesystem/FolderListingBatch.h"

#include "pathtext/PathCodec.h"

#include <dirent.h>

#include <string_view>

std::vector<std::u16string> FolderListingBatch::read(const std::u16string &folder) {
    std::vector<std::u16string> names;
    DIR *listing = ::opendir(PathCodec::encode(folder).constData());
    if (listing == nullptr) {
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(PathCodec::decodeToUtf16(QByteArrayView(name.data(), name.size())));
        }
    }
    ::closedir(listing);
    return names;
}
