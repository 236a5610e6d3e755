// The engine's calls made on a worker thread, one call (or the whole copy
// loop) at a time, while the user-interface thread runs a nested event loop:
// the window repaints and answers the window manager, refuses the user's
// input, and once a call has run for half a second shows the merge's
// progress with a Cancel button. The caller sees the calls return as if
// they had been made on its own thread.
#pragma once

#include "MergeEngine.h"
#include "MergeProgressDialog.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class MergeProgressMeter;
class QWidget;

class BackgroundMergeEngine : public MergeEngine {
public:
    static constexpr std::chrono::milliseconds kShowAfter{500};
    static constexpr std::chrono::milliseconds kSampleEvery{100};
    static constexpr std::chrono::milliseconds kOfferEndAfter{2000};

    // Calls `engine` for `window`, over which the progress shows.
    BackgroundMergeEngine(MergeEngine &engine, QWidget *window);
    ~BackgroundMergeEngine() override;

    BackgroundMergeEngine(const BackgroundMergeEngine &) = delete;
    BackgroundMergeEngine &operator=(const BackgroundMergeEngine &) = delete;

    // The benchmark's reference: every call on the calling thread, with no
    // event loop, no progress and no cancel.
    void setCallsOnUiThread(bool onUiThread) { onUiThread_ = onUiThread; }
    // Whether a call is under way, waited for by the nested event loop.
    bool isRunning() const { return running_; }
    // Ends the program at once; tests put something else in its place.
    void setProgramEnd(std::function<void()> programEnd) { programEnd_ = std::move(programEnd); }
    void endProgram();
    // The progress dialog, once a call has run long enough to show it.
    MergeProgressDialog *dialog() const { return dialog_; }

    int16_t myCFileOpen(const std::u16string &path, int16_t mode, int16_t overwrite) override;
    int16_t myCFileCopy(const std::u16string &path) override;
    int16_t myCFileClose() override;
    CopyRun myCFileCopyEach(const std::vector<std::u16string> &paths) override;

private:
    enum class Step { Opening, Copying, Closing };

    void run(Step step, const std::function<void()> &call);
    void showProgress();
    void updateProgress();
    void cancel();

    MergeEngine &engine_;
    QWidget *window_;
    bool onUiThread_ = false;
    bool running_ = false;
    std::function<void()> programEnd_;
    QPointer<MergeProgressDialog> dialog_;

    // The merge as the progress shows it; the worker writes only the atomics.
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
