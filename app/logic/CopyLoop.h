// The merge's whole copy loop, right after a successful open: myCFileCopy
// for each path in order, up to the first that fails, with the output's
// identity taken before the first copy and compared with its path's after
// the last (an output renamed away or replaced meanwhile, even right after
// its creation, is a failed copy). The output's identity, and whether a
// stopped copy wrote any of its input, come from the engine where it tells
// them; otherwise from the output's path, whose size is then taken after
// each copy that may be stopped.
#pragma once

#include "logic/CopyRun.h"
#include "logic/EngineCalls.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace CopyLoop {

// Where the loop asks and tells whoever runs it; each may be empty.
struct Hooks {
    // stat of the output's path, on the thread that copies.
    EngineCalls::OutputStat statOutput;
    // Asked before each copy.
    std::function<bool()> cancelled;
    // Told the 0-based index of each copy before it is made.
    std::function<void(std::size_t)> starting;
    // After a copy failed with the stop's code: whether the user asked for
    // that stop. Empty: no copy can be stopped.
    std::function<bool()> stopAsked;
};

CopyRun run(EngineCalls &engine, const std::vector<std::u16string> &paths, const Hooks &hooks);

} // namespace CopyLoop
