#include "logic/PiecePath.h"

#include "logic/Module1.h"

std::optional<PiecePath> PiecePath::of(const std::u16string &path) {
    std::u16string drive, directory, fileName, baseName, extension;
    if (Module1::SplitPath(path, drive, directory, fileName, baseName, extension) != 0 &&
        Module1::SplitSlashPath(path, directory, fileName, baseName, extension) != 0) {
        return std::nullopt;
    }
    if (fileName.empty()) {
        return std::nullopt;
    }
    return PiecePath{drive + directory, fileName};
}

// Module1's cuts without their copies: a drive path ("C:\dir\name") at its
// last backslash, then any other at its last slash.
std::optional<PiecePath::View> PiecePath::viewOf(std::u16string_view path) {
    const bool drivePath =
        path.size() >= 3 && path[1] == u':' && path[2] == u'\\' && path.back() != u'\\';
    const std::size_t cut = drivePath ? path.rfind(u'\\') : path.rfind(u'/');
    if (cut == std::u16string_view::npos || cut + 1 == path.size()) {
        return std::nullopt;
    }
    return View{path.substr(0, cut + 1), path.substr(cut + 1)};
}
