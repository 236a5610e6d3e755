// The merge engine's functions as the window's logic calls them: paths as
// the controls hold them, results as the engine gives them.
#pragma once

#include "logic/CopyRun.h"
#include "logic/PathStat.h"
#include "logic/SeparatorMode.h"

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

    // The merge's whole copy loop as one operation, right after a successful
    // open: myCFileCopy for each path in order, up to the first that fails,
    // with the output's identity taken before the first copy and compared
    // after the last (an output renamed away or replaced meanwhile is a
    // failed copy). An implementation may run it elsewhere and let the user
    // cancel it; this one runs it here and never cancels.
    virtual CopyRun copyInputs(const std::vector<std::u16string> &paths,
                               const OutputStat &statOutput);
    // Runs the merge command's questions to the file system where the
    // engine's calls run, so that a file system that stops answering holds
    // the window up no more than a copy would. False when the user cancelled
    // meanwhile. This one runs them here.
    virtual bool examineFiles(const std::function<void()> &questions);

protected:
    // The loop itself. `cancelled` is asked before each copy; `starting` is
    // told the 0-based index of each copy before it is made; `stopAsked`,
    // after a copy failed with the stop's code, tells whether the user asked
    // for that stop. Where it is given, the output's size is also taken after
    // each copy, so that a stopped copy tells whether it wrote anything.
    static CopyRun copyEach(EngineCalls &engine, const std::vector<std::u16string> &paths,
                            const OutputStat &statOutput, const std::function<bool()> &cancelled,
                            const std::function<void(std::size_t)> &starting,
                            const std::function<bool()> &stopAsked = {});
};
