#include "logic/CopyLoop.h"

#include "Ravelox.h"

CopyRun CopyLoop::run(EngineCalls &engine, const std::vector<std::u16string> &paths,
                      const Hooks &hooks) {
    const auto look = [&hooks] { return hooks.statOutput ? hooks.statOutput() : std::nullopt; };
    const bool stoppable = static_cast<bool>(hooks.stopAsked);
    // The file that the open made, from the engine's descriptor where it
    // tells it: by now the path may lead to another file, or to none.
    const std::optional<OutputState> told = engine.myCFileOutputState();
    const bool engineTellsCopies = told.has_value();
    std::optional<PathStat> atCopyStart = told && told->file ? told->file : look();
    const std::optional<FileIdentity> opened =
        atCopyStart ? std::optional(atCopyStart->file) : std::nullopt;
    // Part of the stopped copy's input, not its separator block alone, where
    // the engine tells it; otherwise any growth of the output.
    const auto stoppedCopyWroteInput = [&] {
        if (engineTellsCopies) {
            const std::optional<OutputState> now = engine.myCFileOutputState();
            return now && now->lastCopyWroteInput;
        }
        const std::optional<PathStat> now = look();
        return now && atCopyStart && now->size > atCopyStart->size;
    };
    CopyRun run;
    run.output = opened;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (hooks.cancelled && hooks.cancelled()) {
            run.end = CopyRun::End::Cancelled;
            return run;
        }
        if (hooks.starting) {
            hooks.starting(i);
        }
        const int16_t result = engine.myCFileCopy(paths[i]);
        if (result != 0) {
            // Only the stop that the user asked for is no error; any other
            // failure is told as it is, cancel or not.
            if (result == RAVELOX_ERR_COPY_STOPPED && stoppable && hooks.stopAsked()) {
                run.end = CopyRun::End::Stopped;
                run.holdsPartOfNext = stoppedCopyWroteInput();
            } else {
                run.end = CopyRun::End::CopyFailed;
                run.failedCode = result;
            }
            return run;
        }
        run.copied = i + 1;
        if (stoppable && !engineTellsCopies && run.copied < paths.size()) {
            atCopyStart = look();
        }
    }
    // Every copy wrote into the file that the open made: one renamed away,
    // or replaced by another, holds the merge under no name the user gave.
    if (opened) {
        const std::optional<PathStat> now = look();
        if (!now || !(now->file == *opened)) {
            run.end = CopyRun::End::CopyFailed;
        }
    }
    return run;
}
