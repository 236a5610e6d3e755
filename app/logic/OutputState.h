// What the engine tells of its output from its own descriptor: the open
// output's identity and size, and whether the last copy wrote any of its
// input (a stopped copy may have written its separator block alone).
#pragma once

#include "logic/PathStat.h"

#include <optional>

struct OutputState {
    // The open output as fstat shows it; nullopt once no output is open (a
    // failed or stopped copy closed it) or the system cannot tell.
    std::optional<PathStat> file;
    bool lastCopyWroteInput = false;
};
