// The checks that the merge's reports make of a path after a failure (stat,
// access, statvfs) and the removal of a stopped merge's output: plain
// system calls on the calling thread, nothing kept between them.
#pragma once

#include "logic/FileSystemCheck.h"
#include "logic/PathCheck.h"

#include <optional>
#include <string>

class FileFacts {
public:
    static PathCheck pathCheck(const std::u16string &path);
    static FileSystemCheck fileSystemCheck(const std::u16string &path);
    // nullopt once removed; otherwise the system's reason.
    static std::optional<std::u16string> remove(const std::u16string &path);
};
