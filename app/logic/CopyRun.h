// How the merge's copies ended: after the last input, at the first copy that
// failed, because the user cancelled before the next copy, or because the
// user cancelled during a copy, which stopped part-way.
#pragma once

#include <cstddef>

struct CopyRun {
    enum class End { AllCopied, CopyFailed, Cancelled, Stopped };

    End end = End::AllCopied;
    // The copies that succeeded: the output holds the first `copied` inputs
    // (and, once Stopped, part of the next).
    std::size_t copied = 0;
};
