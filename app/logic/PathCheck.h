// What the merge's reports check of a path once something failed: whether
// it leads to a file, which one, and what that file's owner lets us do.
// Each "no" is what the system said, never a guess from a failed call.
#pragma once

#include "logic/FileIdentity.h"

#include <cstdint>

struct PathCheck {
    // stat found the file; stat said that no file has the name.
    bool exists = false;
    bool missing = false;
    bool regular = false;
    bool directory = false;
    // access refused reading it; refused writing it (for a folder, creating
    // a file in it).
    bool unreadable = false;
    bool unwritable = false;
    FileIdentity file;
    std::uint64_t size = 0;
    // The modification time, in nanoseconds since the epoch.
    std::int64_t modified = 0;
};
