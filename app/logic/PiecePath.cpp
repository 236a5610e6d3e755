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
