/*
 * Cuts a path at its last separator and the file name at its last full stop. Both public functions
 * check the path first and then share SplitAt(), so a refused path leaves the caller's strings as
 * they were.
 */
#include "logic/Module1.h"

namespace Module1 {
namespace {

// Splits at the last full stop; a leading one leaves the base name empty.
void SplitFileName(const std::u16string &fileName, std::u16string &baseName,
                   std::u16string &extension) {
    // "a.tar.gz" gives "a.tar" and "gz". "a." and "a" both give "a" with an empty extension, so
    // the parts alone do not tell them apart.
    const auto dot = fileName.rfind(u'.');
    if (dot == std::u16string::npos) {
        baseName = fileName;
        extension.clear();
    } else {
        baseName = fileName.substr(0, dot);
        extension = fileName.substr(dot + 1);
    }
}

// The directory runs up to and including the separator at position cut.
void SplitAt(const std::u16string &rest, std::u16string::size_type cut, std::u16string &directory,
             std::u16string &fileName, std::u16string &baseName, std::u16string &extension) {
    directory = rest.substr(0, cut + 1);
    fileName = rest.substr(cut + 1);
    SplitFileName(fileName, baseName, extension);
}

} // namespace

int16_t SplitPath(const std::u16string &path, std::u16string &drive, std::u16string &directory,
                  std::u16string &fileName, std::u16string &baseName, std::u16string &extension) {
    // The length test comes first because the others index into the path.
    if (path.size() < 3 || path[1] != u':' || path[2] != u'\\' || path.back() == u'\\') {
        return -1;
    }
    drive = path.substr(0, 2);
    const std::u16string rest = path.substr(2);
    // The rest begins with the backslash just checked, so rfind() finds one: "C:\a.txt" gives the
    // directory "\".
    SplitAt(rest, rest.rfind(u'\\'), directory, fileName, baseName, extension);
    return 0;
}

int16_t SplitSlashPath(const std::u16string &path, std::u16string &directory,
                       std::u16string &fileName, std::u16string &baseName,
                       std::u16string &extension) {
    const auto slash = path.rfind(u'/');
    if (slash == std::u16string::npos) {
        return -1;
    }
    // A path ending in "/" is accepted here, with an empty file name, unlike a trailing backslash
    // in SplitPath().
    SplitAt(path, slash, directory, fileName, baseName, extension);
    return 0;
}

} // namespace Module1
