/*
 * Makes a uniquely named folder with mkdtemp, hands out subfolders inside it and deletes the whole
 * tree on destruction.
 */
#include "TempFolder.h"

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <vector>

TempFolder::TempFolder(const std::string &parent, const std::string &prefix) {
    std::string pattern = parent + "/" + prefix + ".XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder under " + parent);
    }
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::subfolder(const std::string &name) const {
    const std::string sub = path_ + "/" + name;
    std::filesystem::create_directories(sub);
    return sub;
}
