// The line or two under a merge's message that say what happened, made from
// what the file system showed after the failure. A reason is named only
// where a check showed it; otherwise the text says only which file. Paths
// come as the window shows them (shortened like the list's rows).
#pragma once

#include "logic/FileSystemCheck.h"
#include "logic/MergeStart.h"
#include "logic/PathCheck.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace MergeReport {

struct OpenFacts {
    bool overwrite = false;
    // The output's path, shown; empty when no name was given.
    std::u16string shownOutput;
    std::u16string shownFolder;
    PathCheck output;
    PathCheck folder;
    // Of the output's file system where it exists, else of its folder's.
    FileSystemCheck fileSystem;
};

struct CopyFacts {
    // The engine's code of the failed copy; 0 when every copy succeeded and
    // the output's name then led to another file or to none.
    int16_t code = 0;
    // The failed copy's 0-based position, and the number of inputs.
    std::size_t index = 0;
    std::size_t count = 0;
    std::u16string shownInput;
    PathCheck input;
    // What the check before the open saw of that input.
    std::optional<MergeStart::Look> inputBefore;
    // The output's name no longer leads to the file that the merge wrote.
    bool outputLost = false;
    PathCheck output;
    FileSystemCheck fileSystem;
};

std::u16string openDetail(const OpenFacts &facts);
std::u16string copyDetail(const CopyFacts &facts);
// After a close that failed: the output, still the merge's, holds `output`.
std::u16string closeDetail(const std::optional<PathCheck> &output);

// "none of the file", "the first 2 of 3 files": what the first `copied`
// of `count` inputs are.
std::u16string firstFiles(std::size_t copied, std::size_t count);
std::u16string decimal(std::size_t number);

} // namespace MergeReport
