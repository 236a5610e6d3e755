// The engine's calls made off the user-interface thread, one call (or the
// whole copy loop) at a time, with the merge's progress over the window and
// its Cancel, which stops the running copy part-way where the engine can,
// and otherwise between copies. The caller sees the calls return as if they had
// been made on its own thread.
#pragma once

#include "logic/EngineCalls.h"
#include "merge/MergeProgress.h"
#include "waiting/BackgroundCall.h"

#include <functional>
#include <memory>

class QWidget;

class BackgroundMergeEngine : public EngineCalls {
public:
    // Calls `engine`; showOver() names the window before the first call.
    explicit BackgroundMergeEngine(EngineCalls &engine);
    ~BackgroundMergeEngine() override;

    BackgroundMergeEngine(const BackgroundMergeEngine &) = delete;
    BackgroundMergeEngine &operator=(const BackgroundMergeEngine &) = delete;

    // The window whose input is refused during a call, and over which the
    // progress shows.
    void showOver(QWidget &window);

    // Whether a call is under way, waited for by the nested event loop.
    bool isRunning() const { return call_ && call_->isRunning(); }
    // Where the progress takes the files' sizes from, on a thread of its own.
    void setFileSizeProbe(FileSizeSampler::SizeOf sizeOf) {
        progress_->setFileSizeProbe(std::move(sizeOf));
    }
    // The progress dialog, once a call has run long enough to show it.
    MergeProgressDialog *dialog() const { return progress_ ? progress_->dialog() : nullptr; }

    int16_t myCFileOpen(const std::u16string &path, SeparatorMode mode, int16_t overwrite) override;
    int16_t myCFileCopy(const std::u16string &path) override;
    int16_t myCFileClose() override;
    CopyRun copyInputs(const std::vector<std::u16string> &paths,
                       const OutputStat &statOutput) override;
    bool examineFiles(const std::function<void()> &questions) override;
    // As the step "Verifying", whose Cancel stops the check.
    void verifyOutput(const Verification &verification) override;

private:
    void run(MergeProgress::Step step, const std::vector<std::u16string> *inputs,
             const std::function<void()> &call);

    EngineCalls &engine_;
    std::unique_ptr<BackgroundCall> call_;
    std::unique_ptr<MergeProgress> progress_;
};
