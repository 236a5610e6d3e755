// What stat says of a path: the file that it leads to, and that file's size.
#pragma once

#include "logic/FileIdentity.h"

#include <cstdint>

struct PathStat {
    FileIdentity file;
    std::uint64_t size = 0;
};
