// How the merge's copies ended: after the last input, at the first copy that
// failed (or with an output that another file took the place of), because
// the user cancelled before the next copy, or because the user cancelled
// during a copy, which the engine stopped part-way.
#pragma once

#include <cstddef>

struct CopyRun {
    enum class End { AllCopied, CopyFailed, Cancelled, Stopped };

    End end = End::AllCopied;
    // The copies that succeeded: the output holds the first `copied` inputs.
    std::size_t copied = 0;
    // Once Stopped: the stopped copy wrote some of its input's bytes, not
    // only its separator block, so that the output also holds part of the
    // next input.
    bool holdsPartOfNext = false;
};
