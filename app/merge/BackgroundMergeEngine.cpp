/*
 * Passes the engine's calls on from a worker thread, each as one step of the progress. They all go
 * through the private run, which opens the step, waits for the worker in call_'s nested event loop
 * and then closes the step. Because that wait ends only when the worker has finished, the lambdas
 * can capture locals by reference and leave their results there.
 */
#include "merge/BackgroundMergeEngine.h"

#include "logic/CopyLoop.h"

#include "waiting/ProgramEnd.h"

#include <cassert>

BackgroundMergeEngine::BackgroundMergeEngine(EngineCalls &engine) : engine_(engine) {}

BackgroundMergeEngine::~BackgroundMergeEngine() = default;

void BackgroundMergeEngine::showOver(QWidget &window) {
    // A later showOver replaces both objects, and a size probe set on the old progress goes with
    // it.
    call_ = std::make_unique<BackgroundCall>(&window, ProgramEnd::request);
    progress_ = std::make_unique<MergeProgress>(
        &window, [this] { return engine_.myCFileStop(); }, ProgramEnd::request);
}

int16_t BackgroundMergeEngine::myCFileOpen(const std::u16string &path, SeparatorMode mode,
                                           int16_t overwrite) {
    progress_->beginMerge(path, mode);
    int16_t result = 0;
    run(MergeProgress::Step::Opening, nullptr,
        [&] { result = engine_.myCFileOpen(path, mode, overwrite); });
    return result;
}

int16_t BackgroundMergeEngine::myCFileCopy(const std::u16string &path) {
    // The progress keeps a pointer to this vector until stepEnded, which run calls before it
    // returns.
    const std::vector<std::u16string> one{path};
    int16_t result = 0;
    run(MergeProgress::Step::Copying, &one, [&] { result = engine_.myCFileCopy(path); });
    return result;
}

CopyRun BackgroundMergeEngine::copyInputs(const std::vector<std::u16string> &paths,
                                          const OutputStat &statOutput) {
    CopyRun result;
    MergeProgress &progress = *progress_;
    // The two questions differ: cancelled holds after any Cancel, while stopAsked stays true only
    // if the engine accepted the stop.
    run(MergeProgress::Step::Copying, &paths, [&] {
        result = CopyLoop::run(
            engine_, paths,
            {.statOutput = statOutput,
             .cancelled = [&progress] { return progress.cancelled(); },
             .starting = [&progress](std::size_t index) { progress.copyStarting(index); },
             .stopAsked = [&progress] { return progress.stopAsked(); }});
    });
    return result;
}

bool BackgroundMergeEngine::examineFiles(const std::function<void()> &questions) {
    run(MergeProgress::Step::Checking, nullptr, questions);
    // Cancel only raises a flag in this step, so questions still runs to its end before the flag
    // is read.
    return !progress_->cancelled();
}

void BackgroundMergeEngine::verifyOutput(const Verification &verification) {
    MergeProgress &progress = *progress_;
    run(MergeProgress::Step::Verifying, nullptr, [&] {
        verification(progress.verificationStop(),
                     [&progress](std::uint64_t done, std::uint64_t total) {
                         progress.verified(done, total);
                     });
    });
}

// Opening this step does not clear an earlier Cancel, so the dialog still shows a cancelled merge
// as cancelling while the output closes.
int16_t BackgroundMergeEngine::myCFileClose() {
    int16_t result = 0;
    run(MergeProgress::Step::Closing, nullptr, [&] { result = engine_.myCFileClose(); });
    return result;
}

void BackgroundMergeEngine::run(MergeProgress::Step step, const std::vector<std::u16string> *inputs,
                                const std::function<void()> &call) {
    assert(call_ && "showOver() names the window before the first call");
    progress_->beginStep(step, inputs);
    call_->run(call);
    progress_->stepEnded();
}
