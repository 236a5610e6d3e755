// The merge engine's functions as the window's logic calls them: paths as
// the controls hold them, results as the engine gives them.
#pragma once

#include "logic/CopyRun.h"
#include "logic/OutputState.h"
#include "logic/PathStat.h"
#include "logic/SeparatorMode.h"
#include "logic/VerificationProgress.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class EngineCalls {
public:
    // Asks stat of the output's path, on the thread that copies.
    using OutputStat = std::function<std::optional<PathStat>()>;

    virtual ~EngineCalls() = default;

    virtual int16_t myCFileOpen(const std::u16string &path, SeparatorMode mode,
                                int16_t overwrite) = 0;
    virtual int16_t myCFileCopy(const std::u16string &path) = 0;
    virtual int16_t myCFileClose() = 0;
    // Asks the running copy to stop before its next chunk; the one call that
    // may come from another thread while a copy runs. A stopped copy fails.
    // False when the engine cannot stop a copy, which then runs to its end.
    virtual bool myCFileStop() { return false; }
    // What the engine tells of its output, between its calls; nullopt when
    // the engine cannot tell (then only the output's path can).
    virtual std::optional<OutputState> myCFileOutputState() { return std::nullopt; }

    // The merge's whole copy loop (CopyLoop) as one operation, right after a
    // successful open. An implementation may run it elsewhere and let the
    // user cancel it; this one runs it here and never cancels.
    virtual CopyRun copyInputs(const std::vector<std::u16string> &paths,
                               const OutputStat &statOutput);
    // Runs the merge command's questions to the file system where the
    // engine's calls run, so that a file system that stops answering holds
    // the window up no more than a copy would. False when the user cancelled
    // meanwhile. This one runs them here.
    virtual bool examineFiles(const std::function<void()> &questions);
    // Runs the output's verification where the engine's calls run, after the
    // close; the flag is set once the user asks it to stop, and the progress
    // is told of the bytes read. This one runs it here and never stops it.
    using Verification =
        std::function<void(const std::atomic_bool &stop, const VerificationProgress &progress)>;
    virtual void verifyOutput(const Verification &verification);
};
