// How the merge's copies ended: after the last input, at the first copy that
// failed (or with an output that another file took the place of), because
// the user cancelled before the next copy, or because the user cancelled
// during a copy, which the engine stopped part-way.
#pragma once

#include "logic/FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <optional>

struct CopyRun {
    enum class End { AllCopied, CopyFailed, Cancelled, Stopped };

    End end = End::AllCopied;
    // The copies that succeeded: the output holds the first `copied` inputs.
    std::size_t copied = 0;
    // Once Stopped: the stopped copy wrote some of its input's bytes, not
    // only its separator block, so that the output also holds part of the
    // next input.
    bool holdsPartOfNext = false;
    // Once CopyFailed: the failed copy's result, or 0 where every copy
    // succeeded and the output's name then led to another file or to none.
    int16_t failedCode = 0;
    // The file that the open made, where the engine or the path told it.
    std::optional<FileIdentity> output;
};
