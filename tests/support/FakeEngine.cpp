/*
 * Plays a scripted merge engine: each open, copy and close is logged, then answered from results
 * set beforehand, while flags follow whether the output is open and whether the last copy wrote
 * input. copyInputs hands this object to the real CopyLoop, whose cancel questions are answered
 * from the same counters. The copy count runs on across opens, so scripted call numbers count from
 * the object's creation.
 */
#include "FakeEngine.h"

#include "Ravelox.h"
#include "logic/CopyLoop.h"

void FakeEngine::failCopy(int callNumber, int16_t result) {
    failingCopy_ = callNumber;
    failingCopyResult_ = result;
}

std::vector<std::u16string> FakeEngine::copiedPaths() const {
    std::vector<std::u16string> paths;
    for (const auto &call : calls_) {
        if (call.kind == Call::Kind::Copy) {
            paths.push_back(call.path);
        }
    }
    return paths;
}

int16_t FakeEngine::myCFileOpen(const std::u16string &path, SeparatorMode mode, int16_t overwrite) {
    calls_.push_back({Call::Kind::Open, path, engineValue(mode), overwrite});
    stopAsked_ = false;
    outputOpen_ = openResult_ == 0;
    lastCopyWroteInput_ = false;
    return openResult_;
}

int16_t FakeEngine::myCFileCopy(const std::u16string &path) {
    calls_.push_back({Call::Kind::Copy, path, 0, 0});
    ++copies_;
    if (onCopy_) {
        onCopy_(copies_);
    }
    // Comes after the count and the callback, so numbers start at 1, the default 0 matches no
    // copy, and the callback can still script this one.
    const int16_t result = copyResult();
    // As the engine's: a copy that cannot open its input writes nothing and
    // leaves the output open; every other failure closes it.
    lastCopyWroteInput_ =
        (result == 0 || result == RAVELOX_ERR_COPY_STOPPED) && copies_ != noInputCopy_;
    outputOpen_ = outputOpen_ && (result == 0 || result == -21 || result == -22);
    return result;
}

int16_t FakeEngine::copyResult() {
    // The scripted failure wins over a stop: with both set for copy 2, the failure's result is
    // returned, yet stopAsked_ becomes true.
    if (copies_ == failingCopy_) {
        stopAsked_ = stopAsked_ || copies_ == stoppingCopy_;
        return failingCopyResult_;
    }
    if (copies_ == stoppingCopy_) {
        stopAsked_ = true;
        return RAVELOX_ERR_COPY_STOPPED;
    }
    return 0;
}

int16_t FakeEngine::myCFileClose() {
    calls_.push_back({Call::Kind::Close, {}, 0, 0});
    outputOpen_ = false;
    if (onClose_) {
        onClose_();
    }
    // The output counted as closed before the callback ran.
    return closeResult_;
}

bool FakeEngine::examineFiles(const std::function<void()> &questions) {
    ++examinations_;
    examining_ = true;
    questions();
    examining_ = false;
    // The questions run in full even when the check is cancelled; only the answer differs.
    return !cancelCheck_;
}

void FakeEngine::verifyOutput(const Verification &verification) {
    ++verifications_;
    const std::atomic_bool stop{stopVerification_};
    verification(stop, [](std::uint64_t, std::uint64_t) {});
}

CopyRun FakeEngine::copyInputs(const std::vector<std::u16string> &paths,
                               const OutputStat &statOutput) {
    return CopyLoop::run(
        *this, paths,
        {.statOutput = statOutput,
         .cancelled =
             [this] { return stopAsked_ || (cancelAfter_ >= 0 && copies_ >= cancelAfter_); },
         .starting = {},
         .stopAsked = [this] { return stopAsked_; }});
}

std::optional<OutputState> FakeEngine::myCFileOutputState() {
    if (!toldFile_) {
        return std::nullopt;
    }
    OutputState state;
    if (outputOpen_) {
        state.file = toldFile_;
    }
    state.lastCopyWroteInput = lastCopyWroteInput_;
    return state;
}
