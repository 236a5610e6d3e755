#include "EngineCalls.h"

CopyRun EngineCalls::copyInputs(const std::vector<std::u16string> &paths) {
    return copyEach(*this, paths, {}, {});
}

bool EngineCalls::examineFiles(const std::function<void()> &questions) {
    questions();
    return true;
}

CopyRun EngineCalls::copyEach(EngineCalls &engine, const std::vector<std::u16string> &paths,
                              const std::function<bool()> &cancelled,
                              const std::function<void(std::size_t)> &starting,
                              const std::function<bool()> &stopAsked) {
    CopyRun run;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (cancelled && cancelled()) {
            run.end = CopyRun::End::Cancelled;
            return run;
        }
        if (starting) {
            starting(i);
        }
        if (engine.myCFileCopy(paths[i]) != 0) {
            // The program asked for this failure: the user cancelled.
            const bool stopped = stopAsked && stopAsked();
            run.end = stopped ? CopyRun::End::Stopped : CopyRun::End::CopyFailed;
            return run;
        }
        run.copied = i + 1;
    }
    return run;
}
