/*
 * Runs the copies through CopyLoop with no hook to cancel or stop them, and calls the questions
 * and the verification directly, the latter with a stop flag that stays false.
 */
#include "logic/EngineCalls.h"

#include "logic/CopyLoop.h"

CopyRun EngineCalls::copyInputs(const std::vector<std::u16string> &paths,
                                const OutputStat &statOutput) {
    CopyLoop::Hooks hooks;
    hooks.statOutput = statOutput;
    return CopyLoop::run(*this, paths, hooks);
}

bool EngineCalls::examineFiles(const std::function<void()> &questions) {
    questions();
    return true;
}

void EngineCalls::verifyOutput(const Verification &verification) {
    const std::atomic_bool never{false};
    verification(never, {});
}
