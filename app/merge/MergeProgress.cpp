#include "merge/MergeProgress.h"

#include "desktop/WindowActivation.h"
#include "merge/MergeProgressMeter.h"
#include "pathtext/PathCodec.h"
#include "waiting/WaitTimes.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

MergeProgress::MergeProgress(QWidget *window, std::function<bool()> stopCopy,
                             std::function<void()> endProgram)
    : window_(window), stopCopy_(std::move(stopCopy)), endProgram_(std::move(endProgram)),
      sampler_(std::make_unique<FileSizeSampler>()),
      meter_(std::make_unique<MergeProgressMeter>()) {
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(WaitTimes::kShowAfter);
    QObject::connect(&showTimer_, &QTimer::timeout, &showTimer_, [this] { show(); });
    sampleTimer_.setInterval(kSampleEvery);
    QObject::connect(&sampleTimer_, &QTimer::timeout, &sampleTimer_, [this] { update(); });
}

MergeProgress::~MergeProgress() = default;

void MergeProgress::setFileSizeProbe(FileSizeSampler::SizeOf sizeOf) {
    sizeOf_ = std::move(sizeOf);
    sampler_ = std::make_unique<FileSizeSampler>(sizeOf_);
    awaitedSample_ = 0;
}

void MergeProgress::beginMerge(const std::u16string &output, SeparatorMode mode) {
    // A sampler still blocked in an earlier merge's file system would keep
    // this merge from sampling at all.
    if (sampler_->busyFor()) {
        sampler_ = std::make_unique<FileSizeSampler>(sizeOf_);
    }
    awaitedSample_ = 0;
    mode_ = mode;
    cancelled_ = false;
    stopAsked_ = false;
    current_ = 0;
    meterStarted_ = false;
    outputPath_ = QString::fromStdU16String(output);
    outputName_ = PathCodec::encode(outputPath_);
    mergeStart_ = Clock::now();
    if (dialog_) {
        dialog_->reset();
    }
}

void MergeProgress::beginStep(Step step, const std::vector<std::u16string> *inputs) {
    step_ = step;
    if (step == Step::Checking || step == Step::Verifying) {
        cancelled_ = false;
        stopAsked_ = false;
        if (dialog_) {
            dialog_->reset();
        }
    }
    if (step == Step::Verifying) {
        verificationStop_ = false;
        verifiedDone_ = 0;
        verifiedTotal_ = 0;
        shownVerified_ = 0;
    }
    if (step == Step::Copying) {
        inputs_ = inputs;
        current_ = 0;
        meterStarted_ = false;
        grownCurrent_ = 0;
        grownSize_.reset();
    }
    // A sample asked for by an earlier step belongs to no copy now.
    awaitedSample_ = 0;
    stillSince_ = Clock::now();
    stepStart_ = stillSince_;
    stepRunning_ = true;
    showTimer_.start();
}

void MergeProgress::stepEnded() {
    showTimer_.stop();
    sampleTimer_.stop();
    if (dialog_) {
        dialog_->hide();
    }
    stepRunning_ = false;
    if (step_ == Step::Copying) {
        inputs_ = nullptr;
    }
}

// A modal box during a call comes from the worker (the loader's report of a
// missing engine): it stands alone, without the progress beside it.
bool MergeProgress::reportShowing() {
    return QApplication::activeModalWidget() != nullptr;
}

void MergeProgress::show() {
    if (reportShowing()) {
        showTimer_.start();
        return;
    }
    if (!dialog_) {
        dialog_ = new MergeProgressDialog(window_);
        QObject::connect(dialog_, &MergeProgressDialog::cancelRequested, dialog_,
                         [this] { cancel(); });
        QObject::connect(dialog_, &MergeProgressDialog::endProgramRequested, dialog_,
                         [this] { endProgram_(); });
        dialog_->reset();
    }
    if (cancelled_) {
        dialog_->showCancelling();
    }
    // Each step shows the dialog anew; it takes the keyboard only from the
    // program's own window, never from the program the user turned to. The
    // manager is not to give it the focus when it maps it, stamped with a
    // time later than the user's last input, to which no request of the
    // program could then take the focus back when the dialog closes.
    const bool userHere = WindowActivation::programActive();
    dialog_->setAttribute(Qt::WA_ShowWithoutActivating);
    update();
    if (userHere) {
        WindowActivation::request(dialog_);
    }
    sampleTimer_.start();
}

void MergeProgress::update() {
    if (!dialog_) {
        return;
    }
    if (reportShowing()) {
        dialog_->hide();
        return;
    }
    dialog_->show();
    switch (step_) {
    case Step::Checking:
        dialog_->showStep(QStringLiteral("Checking the files"), QString());
        dialog_->showBytes(0, std::nullopt, 0.0);
        break;
    case Step::Opening:
        dialog_->showStep(QStringLiteral("Opening the output file"), outputPath_);
        dialog_->showBytes(0, std::nullopt, 0.0);
        break;
    case Step::Closing:
        dialog_->showStep(QStringLiteral("Closing the output file"), outputPath_);
        dialog_->showBytes(meter_->done(), std::nullopt, 0.0);
        break;
    case Step::Copying:
        showCopying();
        break;
    case Step::Verifying:
        showVerifying();
        break;
    }
    offerEndIfStuck();
}

void MergeProgress::showCopying() {
    if (inputs_ == nullptr || inputs_->empty()) {
        return;
    }
    takeSample();
    askForSample();
    const std::size_t count = inputs_->size();
    const std::size_t current = std::min(current_.load(std::memory_order_relaxed), count - 1);
    dialog_->showStep(QStringLiteral("Merging file %1 of %2").arg(current + 1).arg(count),
                      QString::fromStdU16String((*inputs_)[current]));
    if (meterStarted_) {
        dialog_->showBytes(meter_->done(),
                           meter_->totalKnown() ? std::optional(meter_->total()) : std::nullopt,
                           meter_->rate(), meter_->secondsLeft());
    } else {
        dialog_->showBytes(0, std::nullopt, 0.0);
    }
    const auto busyFor = sampler_->busyFor();
    if (busyFor && *busyFor >= kSampleLate) {
        dialog_->showWaitingForFileSystem();
    }
}

void MergeProgress::showVerifying() {
    dialog_->showStep(QStringLiteral("Verifying"), outputPath_);
    const std::uint64_t done = verifiedDone_.load(std::memory_order_relaxed);
    const std::uint64_t total = verifiedTotal_.load(std::memory_order_relaxed);
    const double seconds = std::chrono::duration<double>(Clock::now() - stepStart_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    std::optional<double> secondsLeft;
    if (rate > 0 && total >= done) {
        secondsLeft = static_cast<double>(total - done) / rate;
    }
    dialog_->showBytes(done, total > 0 ? std::optional(total) : std::nullopt, rate, secondsLeft);
    // A check that reads on is not stuck, whatever the output's size does.
    if (done != shownVerified_) {
        shownVerified_ = done;
        stillSince_ = Clock::now();
    }
}

void MergeProgress::takeSample() {
    std::optional<FileSizeSampler::Sample> sample = sampler_->take();
    if (!sample || sample->request != awaitedSample_) {
        return;
    }
    std::vector<std::optional<std::uint64_t>> &sizes = sample->sizes;
    const std::optional<std::uint64_t> outputSize = sizes.back();
    if (sampledInputs_) {
        sizes.pop_back();
        meter_->start(sizes, sampledSeparators_);
        meterStarted_ = true;
    } else if (!meterStarted_) {
        return;
    }
    meter_->sample(sampledCurrent_, outputSize, secondsSinceStart(sample->takenAt));
    // The output's own growth: what the meter counts stops at each input's
    // size, which for a file of /proc says nothing.
    const bool grew = sampledCurrent_ != grownCurrent_ || outputSize > grownSize_;
    grownCurrent_ = sampledCurrent_;
    grownSize_ = outputSize;
    if (grew) {
        stillSince_ = std::max(stillSince_, sample->takenAt);
    }
}

void MergeProgress::askForSample() {
    // The inputs' sizes once, with the first sample of the copies.
    std::vector<QByteArray> names;
    std::vector<std::uint64_t> separators;
    const bool withInputs = !meterStarted_;
    if (withInputs) {
        names.reserve(inputs_->size() + 1);
        separators.reserve(inputs_->size());
        for (const std::u16string &input : *inputs_) {
            names.push_back(PathCodec::encode(QStringView(input)));
            separators.push_back(MergeProgressMeter::separatorLength(
                mode_, static_cast<std::size_t>(names.back().size())));
        }
    }
    names.push_back(outputName_);
    const std::size_t current =
        std::min(current_.load(std::memory_order_relaxed), inputs_->size() - 1);
    if (const auto number = sampler_->request(std::move(names))) {
        awaitedSample_ = *number;
        sampledInputs_ = withInputs;
        if (withInputs) {
            sampledSeparators_ = std::move(separators);
        }
        sampledCurrent_ = current;
    }
}

// A copy that is still flowing will come to an end; one that shows no growth
// (a silent FIFO, a dead mount, or a sampler that is stuck itself) may never.
void MergeProgress::offerEndIfStuck() {
    if (cancelled_ && stepRunning_ && Clock::now() - stillSince_ >= WaitTimes::kOfferEndAfter) {
        dialog_->offerToEndProgram();
    }
}

void MergeProgress::cancel() {
    if (cancelled_ || !stepRunning_) {
        return;
    }
    cancelled_ = true;
    // Known before the stop can make the copy fail, so that the failure is
    // never taken for an error.
    if (step_ == Step::Copying) {
        stopAsked_ = true;
        stopAsked_ = stopCopy_();
    }
    if (step_ == Step::Verifying) {
        verificationStop_ = true;
    }
    stillSince_ = Clock::now();
    if (dialog_) {
        dialog_->showCancelling();
    }
}

double MergeProgress::secondsSinceStart(Clock::time_point time) const {
    return std::chrono::duration<double>(time - mergeStart_).count();
}
