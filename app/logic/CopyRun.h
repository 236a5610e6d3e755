// How the merge's copies ended: after the last input, at the first copy that
// failed, or because the user cancelled before the next copy.
#pragma once

#include <cstddef>

struct CopyRun {
    enum class End { AllCopied, CopyFailed, Cancelled };

    End end = End::AllCopied;
    // The copies that succeeded: the output holds the first `copied` inputs.
    std::size_t copied = 0;
};
