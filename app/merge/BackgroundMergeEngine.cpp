#include "BackgroundMergeEngine.h"

#include "MergeProgressDialog.h"
#include "MergeProgressMeter.h"
#include "PathCodec.h"
#include "ProgramEnd.h"
#include "WindowInputBlock.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace {

std::optional<std::uint64_t> regularFileSize(const QByteArray &name) {
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

} // namespace

BackgroundMergeEngine::BackgroundMergeEngine(MergeEngine &engine, QWidget *window)
    : engine_(engine), window_(window), meter_(std::make_unique<MergeProgressMeter>()) {
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(kShowAfter);
    QObject::connect(&showTimer_, &QTimer::timeout, &showTimer_, [this] { showProgress(); });
    sampleTimer_.setInterval(kSampleEvery);
    QObject::connect(&sampleTimer_, &QTimer::timeout, &sampleTimer_, [this] { updateProgress(); });
    offerEndTimer_.setSingleShot(true);
    offerEndTimer_.setInterval(kOfferEndAfter);
    QObject::connect(&offerEndTimer_, &QTimer::timeout, &offerEndTimer_, [this] {
        if (running_ && dialog_) {
            dialog_->offerToEndProgram();
        }
    });
}

BackgroundMergeEngine::~BackgroundMergeEngine() = default;

void BackgroundMergeEngine::endProgram() {
    if (programEnd_) {
        programEnd_();
        return;
    }
    ProgramEnd::now();
}

int16_t BackgroundMergeEngine::myCFileOpen(const std::u16string &path, int16_t mode,
                                           int16_t overwrite) {
    // A new merge: no cancel yet, and the progress starts again.
    cancelled_ = false;
    current_ = 0;
    meterStarted_ = false;
    outputPath_ = QString::fromStdU16String(path);
    outputName_ = PathCodec::encode(outputPath_);
    clock_.start();
    if (dialog_) {
        dialog_->reset();
    }
    int16_t result = 0;
    run(Step::Opening, [&] { result = engine_.myCFileOpen(path, mode, overwrite); });
    return result;
}

int16_t BackgroundMergeEngine::myCFileCopy(const std::u16string &path) {
    const std::vector<std::u16string> one{path};
    inputs_ = &one;
    current_ = 0;
    meterStarted_ = false;
    int16_t result = 0;
    run(Step::Copying, [&] { result = engine_.myCFileCopy(path); });
    inputs_ = nullptr;
    return result;
}

CopyRun BackgroundMergeEngine::myCFileCopyEach(const std::vector<std::u16string> &paths) {
    inputs_ = &paths;
    current_ = 0;
    meterStarted_ = false;
    CopyRun result;
    run(Step::Copying, [&] {
        result = copyEach(
            engine_, paths, [this] { return cancelled_.load(std::memory_order_relaxed); },
            [this](std::size_t index) { current_.store(index, std::memory_order_relaxed); });
    });
    inputs_ = nullptr;
    return result;
}

int16_t BackgroundMergeEngine::myCFileClose() {
    int16_t result = 0;
    run(Step::Closing, [&] { result = engine_.myCFileClose(); });
    return result;
}

void BackgroundMergeEngine::run(Step step, const std::function<void()> &call) {
    if (onUiThread_) {
        call();
        return;
    }
    step_ = step;
    running_ = true;
    const WindowInputBlock block(window_);
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        call();
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    showTimer_.start();
    if (cancelled_) {
        offerEndTimer_.start();
    }
    loop.exec();
    if (!done) {
        // The application was told to quit while the engine is busy: the
        // call cannot be abandoned, so the program ends here.
        endProgram();
    }
    worker.join();
    showTimer_.stop();
    sampleTimer_.stop();
    offerEndTimer_.stop();
    if (dialog_) {
        dialog_->hide();
    }
    running_ = false;
}

void BackgroundMergeEngine::showProgress() {
    if (!dialog_) {
        dialog_ = new MergeProgressDialog(window_);
        QObject::connect(dialog_, &MergeProgressDialog::cancelRequested, dialog_,
                         [this] { cancel(); });
        QObject::connect(dialog_, &MergeProgressDialog::endProgramRequested, dialog_,
                         [this] { endProgram(); });
        dialog_->reset();
    }
    if (cancelled_) {
        dialog_->showCancelling();
    }
    updateProgress();
    dialog_->show();
    dialog_->activateWindow();
    sampleTimer_.start();
}

void BackgroundMergeEngine::updateProgress() {
    if (!dialog_) {
        return;
    }
    switch (step_) {
    case Step::Opening:
        dialog_->showStep(QStringLiteral("Opening the output file"), outputPath_);
        dialog_->showBytes(0, std::nullopt, 0.0);
        return;
    case Step::Closing:
        dialog_->showStep(QStringLiteral("Closing the output file"), outputPath_);
        dialog_->showBytes(meter_->done(), std::nullopt, 0.0);
        return;
    case Step::Copying:
        break;
    }
    if (inputs_ == nullptr || inputs_->empty()) {
        return;
    }
    if (!meterStarted_) {
        // One stat per input, once the merge has run long enough to show.
        std::vector<std::optional<std::uint64_t>> sizes;
        sizes.reserve(inputs_->size());
        for (const std::u16string &input : *inputs_) {
            sizes.push_back(regularFileSize(PathCodec::encode(QStringView(input))));
        }
        meter_->start(sizes);
        meterStarted_ = true;
    }
    const std::size_t count = inputs_->size();
    const std::size_t current = std::min(current_.load(std::memory_order_relaxed), count - 1);
    meter_->sample(current, regularFileSize(outputName_),
                   static_cast<double>(clock_.elapsed()) / 1000.0);
    dialog_->showStep(QStringLiteral("Merging file %1 of %2").arg(current + 1).arg(count),
                      QString::fromStdU16String((*inputs_)[current]));
    dialog_->showBytes(meter_->done(),
                       meter_->totalKnown() ? std::optional(meter_->total()) : std::nullopt,
                       meter_->rate());
}

void BackgroundMergeEngine::cancel() {
    if (cancelled_ || !running_) {
        return;
    }
    cancelled_ = true;
    if (dialog_) {
        dialog_->showCancelling();
    }
    offerEndTimer_.start();
}
