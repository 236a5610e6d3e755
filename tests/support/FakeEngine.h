// The merge engine for tests: records every call in order and gives the
// results that the test scripted (0, success, unless told otherwise). It
// runs the copies where it is called, one after the other, and the user can
// cancel between two of them or during one.
#pragma once

#include "logic/EngineCalls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FakeEngine : public EngineCalls {
public:
    struct Call {
        enum class Kind { Open, Copy, Close };
        Kind kind = Kind::Open;
        std::u16string path;   // open and copy
        int16_t mode = 0;      // open only
        int16_t overwrite = 0; // open only
        friend bool operator==(const Call &, const Call &) = default;
    };

    void setOpenResult(int16_t result) { openResult_ = result; }
    // The copy with this 1-based call number gives result; the others 0.
    void failCopy(int callNumber, int16_t result);
    void setCloseResult(int16_t result) { closeResult_ = result; }
    // The user cancels once this many copies have been made.
    void cancelAfterCopies(int copies) { cancelAfter_ = copies; }
    // The user cancels during the copy with this 1-based call number, which
    // the stop ends with RAVELOX_ERR_COPY_STOPPED unless failCopy() gives that copy another result.
    void stopDuringCopy(int callNumber) { stoppingCopy_ = callNumber; }
    // Runs inside each copy, told its 1-based call number (another program
    // acting on the files meanwhile).
    void setOnCopy(std::function<void(int)> onCopy) { onCopy_ = std::move(onCopy); }
    // The user cancels while the merge examines the files.
    void cancelTheCheck() { cancelCheck_ = true; }
    // The examinations of the files, and whether one is under way.
    int examinations() const { return examinations_; }
    bool examining() const { return examining_; }
    // The user stops the verification of the output before it reads.
    void stopTheVerification() { stopVerification_ = true; }
    // The verifications run, and whether one is under way.
    int verifications() const { return verifications_; }
    // Runs when the close is called, before it returns.
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    // From now on the engine tells its output's state, as the real one does:
    // `file` while an output is open, and whether the last copy wrote any of
    // its input: every copy that succeeds or is stopped does, unless told
    // otherwise below.
    void tellOutputState(PathStat file) { toldFile_ = file; }
    // The copy with this 1-based call number writes none of its input (a
    // stop after its separator block).
    void copyWritesNoInput(int callNumber) { noInputCopy_ = callNumber; }

    const std::vector<Call> &calls() const { return calls_; }
    // The paths of the copy calls, in order.
    std::vector<std::u16string> copiedPaths() const;

    int16_t myCFileOpen(const std::u16string &path, SeparatorMode mode, int16_t overwrite) override;
    int16_t myCFileCopy(const std::u16string &path) override;
    int16_t myCFileClose() override;
    CopyRun copyInputs(const std::vector<std::u16string> &paths,
                       const OutputStat &statOutput) override;
    bool examineFiles(const std::function<void()> &questions) override;
    void verifyOutput(const Verification &verification) override;
    std::optional<OutputState> myCFileOutputState() override;

private:
    int16_t copyResult();

    bool cancelCheck_ = false;
    bool stopVerification_ = false;
    int verifications_ = 0;
    int examinations_ = 0;
    bool examining_ = false;
    int16_t openResult_ = 0;
    int failingCopy_ = 0;
    int16_t failingCopyResult_ = 0;
    int16_t closeResult_ = 0;
    int copies_ = 0;
    int cancelAfter_ = -1;
    int stoppingCopy_ = 0;
    bool stopAsked_ = false;
    std::optional<PathStat> toldFile_;
    int noInputCopy_ = 0;
    bool outputOpen_ = false;
    bool lastCopyWroteInput_ = false;
    std::function<void()> onClose_;
    std::function<void(int)> onCopy_;
    std::vector<Call> calls_;
};
