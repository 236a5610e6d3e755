// What a merge shows while its calls run off the user-interface thread: once
// a call has run for half a second, the progress dialog over the window,
// refreshed ten times a second from the inputs' sizes and the output's
// growth; its Cancel, which the copy loop asks between copies; and, once a
// cancel has waited too long, its offer to end the program.
#pragma once

#include "MergeProgressDialog.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MergeProgressMeter;
class QWidget;

class MergeProgress {
public:
    static constexpr std::chrono::milliseconds kShowAfter{500};
    static constexpr std::chrono::milliseconds kSampleEvery{100};
    static constexpr std::chrono::milliseconds kOfferEndAfter{2000};

    enum class Step { Opening, Copying, Closing };

    // Shows over `window`; `endProgram` is what End Ravelox calls.
    MergeProgress(QWidget *window, std::function<void()> endProgram);
    ~MergeProgress();

    MergeProgress(const MergeProgress &) = delete;
    MergeProgress &operator=(const MergeProgress &) = delete;

    // A new merge into `output`: not cancelled, nothing done yet.
    void beginMerge(const std::u16string &output);
    // A call of the merge starts; for the copies, `inputs` lives until
    // stepEnded().
    void beginStep(Step step, const std::vector<std::u16string> *inputs = nullptr);
    void stepEnded();

    // For the copy loop, on any thread.
    void copyStarting(std::size_t index) { current_.store(index, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // The dialog, once a call has run long enough to show it.
    MergeProgressDialog *dialog() const { return dialog_; }

private:
    void show();
    void update();
    void cancel();

    QWidget *window_;
    std::function<void()> endProgram_;
    QPointer<MergeProgressDialog> dialog_;
    bool stepRunning_ = false;

    Step step_ = Step::Opening;
    QString outputPath_;
    QByteArray outputName_;
    const std::vector<std::u16string> *inputs_ = nullptr;
    bool meterStarted_ = false;
    std::unique_ptr<MergeProgressMeter> meter_;
    std::atomic<std::size_t> current_{0};
    std::atomic<bool> cancelled_{false};

    QTimer showTimer_;
    QTimer sampleTimer_;
    QTimer offerEndTimer_;
    QElapsedTimer clock_;
};
