#include "MergeProgress.h"

#include "MergeProgressMeter.h"
#include "PathCodec.h"

#include <QWidget>

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

std::optional<std::uint64_t> regularFileSize(const QByteArray &name) {
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

} // namespace

MergeProgress::MergeProgress(QWidget *window, std::function<void()> endProgram)
    : window_(window), endProgram_(std::move(endProgram)),
      meter_(std::make_unique<MergeProgressMeter>()) {
    showTimer_.setSingleShot(true);
    showTimer_.setInterval(kShowAfter);
    QObject::connect(&showTimer_, &QTimer::timeout, &showTimer_, [this] { show(); });
    sampleTimer_.setInterval(kSampleEvery);
    QObject::connect(&sampleTimer_, &QTimer::timeout, &sampleTimer_, [this] { update(); });
    offerEndTimer_.setSingleShot(true);
    offerEndTimer_.setInterval(kOfferEndAfter);
    QObject::connect(&offerEndTimer_, &QTimer::timeout, &offerEndTimer_, [this] {
        if (stepRunning_ && dialog_) {
            dialog_->offerToEndProgram();
        }
    });
}

MergeProgress::~MergeProgress() = default;

void MergeProgress::beginMerge(const std::u16string &output) {
    cancelled_ = false;
    current_ = 0;
    meterStarted_ = false;
    outputPath_ = QString::fromStdU16String(output);
    outputName_ = PathCodec::encode(outputPath_);
    clock_.start();
    if (dialog_) {
        dialog_->reset();
    }
}

void MergeProgress::beginStep(Step step, const std::vector<std::u16string> *inputs) {
    step_ = step;
    if (step == Step::Copying) {
        inputs_ = inputs;
        current_ = 0;
        meterStarted_ = false;
    }
    stepRunning_ = true;
    showTimer_.start();
    if (cancelled_) {
        offerEndTimer_.start();
    }
}

void MergeProgress::stepEnded() {
    showTimer_.stop();
    sampleTimer_.stop();
    offerEndTimer_.stop();
    if (dialog_) {
        dialog_->hide();
    }
    stepRunning_ = false;
    if (step_ == Step::Copying) {
        inputs_ = nullptr;
    }
}

void MergeProgress::show() {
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
    update();
    dialog_->show();
    dialog_->activateWindow();
    sampleTimer_.start();
}

void MergeProgress::update() {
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

void MergeProgress::cancel() {
    if (cancelled_ || !stepRunning_) {
        return;
    }
    cancelled_ = true;
    if (dialog_) {
        dialog_->showCancelling();
    }
    offerEndTimer_.start();
}
