#include "logic/EngineCalls.h"

namespace {

// The engine's result for a copy that myCFileStop ended.
constexpr int16_t kCopyStopped = -26;

} // namespace

CopyRun EngineCalls::copyInputs(const std::vector<std::u16string> &paths,
                                const OutputStat &statOutput) {
    return copyEach(*this, paths, statOutput, {}, {});
}

bool EngineCalls::examineFiles(const std::function<void()> &questions) {
    questions();
    return true;
}

CopyRun EngineCalls::copyEach(EngineCalls &engine, const std::vector<std::u16string> &paths,
                              const OutputStat &statOutput, const std::function<bool()> &cancelled,
                              const std::function<void(std::size_t)> &starting,
                              const std::function<bool()> &stopAsked) {
    const auto look = [&statOutput] { return statOutput ? statOutput() : std::nullopt; };
    const bool stoppable = static_cast<bool>(stopAsked);
    // The output as the open left it, and as each copy found it.
    const std::optional<PathStat> opened = look();
    std::optional<PathStat> atCopyStart = opened;
    CopyRun run;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (cancelled && cancelled()) {
            run.end = CopyRun::End::Cancelled;
            return run;
        }
        if (starting) {
            starting(i);
        }
        const int16_t result = engine.myCFileCopy(paths[i]);
        if (result != 0) {
            // Only the stop that the user asked for is no error; any other
            // failure is told as it is, cancel or not.
            if (result == kCopyStopped && stoppable && stopAsked()) {
                run.end = CopyRun::End::Stopped;
                const std::optional<PathStat> now = look();
                run.holdsPartOfNext = now && atCopyStart && now->size > atCopyStart->size;
            } else {
                run.end = CopyRun::End::CopyFailed;
            }
            return run;
        }
        run.copied = i + 1;
        if (stoppable && run.copied < paths.size()) {
            atCopyStart = look();
        }
    }
    // Every copy wrote into the file that the open made: one renamed away,
    // or replaced by another, holds the merge under no name the user gave.
    if (opened) {
        const std::optional<PathStat> now = look();
        if (!now || !(now->file == opened->file)) {
            run.end = CopyRun::End::CopyFailed;
        }
    }
    return run;
}
