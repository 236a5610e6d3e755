/*
 * Estimates merge progress from the output's size alone. start() lays out where each input's bytes
 * will fall in the output, and must run before sampling; sample() turns an output size into input
 * bytes done and adds it to a short history. rate() and secondsLeft() read only that history and
 * the totals.
 */
#include "merge/MergeProgressMeter.h"

#include <algorithm>

void MergeProgressMeter::start(const std::vector<std::optional<std::uint64_t>> &sizes,
                               const std::vector<std::uint64_t> &separators) {
    sizes_.clear();
    before_.clear();
    begins_.clear();
    totalKnown_ = true;
    total_ = 0;
    // The output was created empty just before the first copy.
    std::uint64_t written = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Separators count towards output positions but not towards the total. Sizes 100 and 50
        // with separators of 10 give before_ 0 and 100, begins_ 10 and 120, and a total of 150.
        written += i < separators.size() ? separators[i] : 0;
        before_.push_back(total_);
        begins_.push_back(written);
        sizes_.push_back(sizes[i].value_or(0));
        total_ += sizes[i].value_or(0);
        written += sizes[i].value_or(0);
        totalKnown_ = totalKnown_ && sizes[i].has_value();
    }
    done_ = 0;
    recent_.clear();
    firstSample_.reset();
}

std::uint64_t MergeProgressMeter::separatorLength(SeparatorMode mode, std::size_t pathBytes) {
    return separatorBlockLength(mode, pathBytes);
}

void MergeProgressMeter::sample(std::size_t current, std::optional<std::uint64_t> outputSize,
                                double seconds) {
    if (!totalKnown_ || current >= sizes_.size()) {
        // Without the sizes, what the output holds is the best measure.
        done_ = outputSize.value_or(done_);
    } else {
        std::uint64_t within = 0;
        // While the output has not passed this input's start, nothing of it counts, and the
        // unsigned subtraction cannot wrap. With the sizes above, input 1 at output size 140 gives
        // 20 within, so 120 done.
        if (outputSize && *outputSize > begins_[current]) {
            within = std::min(*outputSize - begins_[current], sizes_[current]);
        }
        done_ = before_[current] + within;
    }
    if (!firstSample_) {
        firstSample_ = seconds;
    }
    recent_.emplace_back(seconds, done_);
    // Two samples stay however old they are, so that late samples still give a rate.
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
    // Done can shrink between samples, for instance when it follows the output's size; the
    // unsigned difference would then wrap.
    if (lastTime <= firstTime || lastDone < firstDone) {
        return 0.0;
    }
    return static_cast<double>(lastDone - firstDone) / (lastTime - firstTime);
}

std::optional<double> MergeProgressMeter::secondsLeft() const {
    const double bytesPerSecond = rate();
    // The emptiness test must come before firstSample_ is read, which is unset until the first
    // sample.
    if (!totalKnown_ || total_ == 0 || bytesPerSecond <= 0.0 || recent_.empty() ||
        recent_.back().first - *firstSample_ < kSettleSeconds) {
        return std::nullopt;
    }
    return static_cast<double>(total_ - std::min(done_, total_)) / bytesPerSecond;
}
