// What a merge shows while its calls run off the user-interface thread: once
// a call has run for WaitTimes::kShowAfter, the progress dialog over the window,
// refreshed ten times a second from the inputs' sizes and the output's
// growth; its Cancel, which the copy loop asks between copies; and, once a
// cancel has waited two seconds without seeing the output grow, its offer to
// end the program (after WaitTimes::kOfferEndAfter).
//
// The sizes come from a sampler thread: this side never calls the file
// system, so a mount that stopped answering cannot freeze the window.
#pragma once

#include "logic/SeparatorMode.h"
#include "merge/MergeProgressDialog.h"
#include "waiting/FileSizeSampler.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MergeProgressMeter;
class QWidget;

class MergeProgress {
public:
    using Clock = FileSizeSampler::Clock;

    static constexpr std::chrono::milliseconds kSampleEvery{100};
    // A sample that has not returned by then shows that the file system is
    // slow to answer.
    static constexpr std::chrono::milliseconds kSampleLate{1000};

    // Checking: the merge command examines the files before the open;
    // Verifying: it checks the closed output against a checksum file.
    enum class Step { Checking, Opening, Copying, Closing, Verifying };

    // Shows over `window`. Cancel asks `stopCopy` to stop the running copy,
    // which tells whether it could; End Ravelox calls `endProgram`.
    MergeProgress(QWidget *window, std::function<bool()> stopCopy,
                  std::function<void()> endProgram);
    ~MergeProgress();

    MergeProgress(const MergeProgress &) = delete;
    MergeProgress &operator=(const MergeProgress &) = delete;

    // Where the sizes come from (tests put a slow file system here).
    void setFileSizeProbe(FileSizeSampler::SizeOf sizeOf);

    // A new merge into `output` in separator mode `mode`: not cancelled,
    // nothing done yet. A sample that an earlier merge still waits for is
    // left to its thread: this merge samples on a thread of its own.
    void beginMerge(const std::u16string &output, SeparatorMode mode);
    // A call of the merge starts; for the copies, `inputs` lives until
    // stepEnded(). Checking starts a merge afresh, not cancelled.
    void beginStep(Step step, const std::vector<std::u16string> *inputs = nullptr);
    void stepEnded();

    // For the copy loop, on any thread.
    void copyStarting(std::size_t index) { current_.store(index, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // Whether the cancel asked the running copy to stop part-way.
    bool stopAsked() const { return stopAsked_.load(); }
    // For the verification, on any thread: set once Cancel asks it to stop;
    // how far it has read, of the output's size.
    const std::atomic_bool &verificationStop() const { return verificationStop_; }
    void verified(std::uint64_t done, std::uint64_t total) {
        verifiedTotal_.store(total, std::memory_order_relaxed);
        verifiedDone_.store(done, std::memory_order_relaxed);
    }

    // The dialog, once a call has run long enough to show it.
    MergeProgressDialog *dialog() const { return dialog_; }

private:
    static bool reportShowing();
    void show();
    void update();
    void showCopying();
    void showVerifying();
    void takeSample();
    void askForSample();
    void offerEndIfStuck();
    void cancel();
    double secondsSinceStart(Clock::time_point time) const;

    QWidget *window_;
    std::function<bool()> stopCopy_;
    std::function<void()> endProgram_;
    QPointer<MergeProgressDialog> dialog_;
    FileSizeSampler::SizeOf sizeOf_ = FileSizeSampler::regularFileSize;
    std::unique_ptr<FileSizeSampler> sampler_;
    bool stepRunning_ = false;

    Step step_ = Step::Opening;
    QString outputPath_;
    QByteArray outputName_;
    SeparatorMode mode_ = SeparatorMode::None;
    // The separator blocks' lengths, asked for with the inputs' sizes.
    std::vector<std::uint64_t> sampledSeparators_;
    Clock::time_point mergeStart_;
    Clock::time_point stepStart_;
    const std::vector<std::u16string> *inputs_ = nullptr;
    std::unique_ptr<MergeProgressMeter> meter_;
    bool meterStarted_ = false;
    std::uint64_t awaitedSample_ = 0; // the number of this step's sample under way
    bool sampledInputs_ = false;      // it holds the inputs' sizes
    std::size_t sampledCurrent_ = 0;  // the copy under way when it was asked for
    std::atomic<std::size_t> current_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> stopAsked_{false};
    std::atomic_bool verificationStop_{false};
    std::atomic<std::uint64_t> verifiedDone_{0};
    std::atomic<std::uint64_t> verifiedTotal_{0};
    // The verification's read bytes when the dialog last showed them.
    std::uint64_t shownVerified_ = 0;
    // Since when a cancel has waited without seeing the merge get on, and
    // how far the last sample saw it.
    Clock::time_point stillSince_;
    std::size_t grownCurrent_ = 0;
    std::optional<std::uint64_t> grownSize_;

    QTimer showTimer_;
    QTimer sampleTimer_;
};
