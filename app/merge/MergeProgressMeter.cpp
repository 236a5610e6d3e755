#include "MergeProgressMeter.h"

#include <algorithm>

void MergeProgressMeter::start(const std::vector<std::optional<std::uint64_t>> &sizes) {
    sizes_.clear();
    before_.clear();
    totalKnown_ = true;
    total_ = 0;
    for (const auto &size : sizes) {
        before_.push_back(total_);
        sizes_.push_back(size.value_or(0));
        total_ += size.value_or(0);
        totalKnown_ = totalKnown_ && size.has_value();
    }
    done_ = 0;
    current_ = 0;
    // The output was created empty just before the first copy.
    currentStart_ = 0;
    recent_.clear();
    firstSample_.reset();
}

void MergeProgressMeter::sample(std::size_t current, std::optional<std::uint64_t> outputSize,
                                double seconds) {
    if (!totalKnown_ || current >= sizes_.size()) {
        // Without the sizes, what the output holds is the best measure.
        done_ = outputSize.value_or(done_);
    } else {
        if (current != current_) {
            current_ = current;
            currentStart_ = outputSize.value_or(0);
        }
        std::uint64_t within = 0;
        if (outputSize && *outputSize > currentStart_) {
            within = std::min(*outputSize - currentStart_, sizes_[current]);
        }
        done_ = before_[current] + within;
    }
    if (!firstSample_) {
        firstSample_ = seconds;
    }
    recent_.emplace_back(seconds, done_);
    while (recent_.size() > 2 && seconds - recent_.front().first > 1.0) {
        recent_.pop_front();
    }
}

double MergeProgressMeter::rate() const {
    if (recent_.size() < 2) {
        return 0.0;
    }
    const auto &[firstTime, firstDone] = recent_.front();
    const auto &[lastTime, lastDone] = recent_.back();
    if (lastTime <= firstTime || lastDone < firstDone) {
        return 0.0;
    }
    return static_cast<double>(lastDone - firstDone) / (lastTime - firstTime);
}

std::optional<double> MergeProgressMeter::secondsLeft() const {
    const double bytesPerSecond = rate();
    if (!totalKnown_ || total_ == 0 || bytesPerSecond <= 0.0 || recent_.empty() ||
        recent_.back().first - *firstSample_ < kSettleSeconds) {
        return std::nullopt;
    }
    return static_cast<double>(total_ - std::min(done_, total_)) / bytesPerSecond;
}
