// Splitting a path into drive, directory, file name, base name and extension,
// with backslashes (Module1::SplitPath) and with slashes (the fallback split,
// Module1::SplitSlashPath), checked against the rules for the parts rather
// than against expected values.
//
// Input: one byte per UTF-16 unit (0x00-0xFE stand for U+0000-U+00FE), so
// the seeds are plain text; 0xFF takes the next two bytes, big-endian, as any
// other unit, so surrogates and look-alike separators are reached too.
#include "PropertyCheck.h"
#include "logic/Module1.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::u16string pathFrom(const uint8_t *data, size_t size) {
    std::u16string path;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            path.push_back(static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]));
            i += 2;
        } else {
            path.push_back(data[i]);
        }
    }
    return path;
}

// Values that no split produces, so that a refusal that writes shows.
const std::u16string kDriveBefore = u"\uFFFFdrive";
const std::u16string kDirectoryBefore = u"\uFFFFdirectory";
const std::u16string kFileNameBefore = u"\uFFFFfile name";
const std::u16string kBaseNameBefore = u"\uFFFFbase name";
const std::u16string kExtensionBefore = u"\uFFFFextension";

// The base name is the file name before its last full stop and the
// extension what follows it; without a full stop, the whole name and empty.
void checkNameParts(const std::u16string &fileName, const std::u16string &baseName,
                    const std::u16string &extension) {
    PROPERTY(extension.find(u'.') == std::u16string::npos);
    if (fileName.find(u'.') == std::u16string::npos) {
        PROPERTY(baseName == fileName);
        PROPERTY(extension.empty());
    } else {
        PROPERTY(baseName + u"." + extension == fileName);
    }
}

// The path is split when its second and third characters are ":\" and it
// does not end with "\"; the directory then runs from the third character up
// to and including the last backslash, and the file name is the rest.
void checkBackslashSplit(const std::u16string &path) {
    std::u16string drive = kDriveBefore, directory = kDirectoryBefore, fileName = kFileNameBefore,
                   baseName = kBaseNameBefore, extension = kExtensionBefore;
    const int16_t result =
        Module1::SplitPath(path, drive, directory, fileName, baseName, extension);
    const bool refused =
        path.size() < 3 || path[1] != u':' || path[2] != u'\\' || path.back() == u'\\';
    if (refused) {
        PROPERTY(result == -1);
        PROPERTY(drive == kDriveBefore && directory == kDirectoryBefore);
        PROPERTY(fileName == kFileNameBefore && baseName == kBaseNameBefore);
        PROPERTY(extension == kExtensionBefore);
        return;
    }
    PROPERTY(result == 0);
    PROPERTY(drive == path.substr(0, 2));
    PROPERTY(drive + directory + fileName == path);
    PROPERTY(!directory.empty() && directory.front() == u'\\' && directory.back() == u'\\');
    PROPERTY(!fileName.empty() && fileName.find(u'\\') == std::u16string::npos);
    checkNameParts(fileName, baseName, extension);
}

// The fallback split takes any path that holds a slash: the directory runs
// up to and including the last slash, and the file name is the rest.
void checkSlashSplit(const std::u16string &path) {
    std::u16string directory = kDirectoryBefore, fileName = kFileNameBefore,
                   baseName = kBaseNameBefore, extension = kExtensionBefore;
    const int16_t result = Module1::SplitSlashPath(path, directory, fileName, baseName, extension);
    if (path.find(u'/') == std::u16string::npos) {
        PROPERTY(result == -1);
        PROPERTY(directory == kDirectoryBefore && fileName == kFileNameBefore);
        PROPERTY(baseName == kBaseNameBefore && extension == kExtensionBefore);
        return;
    }
    PROPERTY(result == 0);
    PROPERTY(directory + fileName == path);
    PROPERTY(!directory.empty() && directory.back() == u'/');
    PROPERTY(fileName.find(u'/') == std::u16string::npos);
    checkNameParts(fileName, baseName, extension);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::u16string path = pathFrom(data, size);
    checkBackslashSplit(path);
    checkSlashSplit(path);
    return 0;
}
