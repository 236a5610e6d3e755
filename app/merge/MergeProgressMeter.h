// How far a merge has got, in bytes of the inputs: the sizes of the inputs
// copied so far, plus the part of the current input that the output's size
// shows past where that input's bytes begin (the earlier inputs and every
// separator block before it), the rate over the last second and, once that
// rate has settled, the time left.
#pragma once

#include "logic/SeparatorMode.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

class MergeProgressMeter {
public:
    // One size per input, in copy order; nullopt where the input is no
    // regular file (a FIFO, a device) and its size is not known. With them,
    // the length of the separator block that the engine writes before each
    // input (none: no blocks).
    void start(const std::vector<std::optional<std::uint64_t>> &sizes,
               const std::vector<std::uint64_t> &separators = {});

    // The engine's separator block before an input whose path has
    // `pathBytes` bytes: the path between two rules in mode 1, the closing
    // rule alone in mode 2, nothing in every other mode.
    static std::uint64_t separatorLength(SeparatorMode mode, std::size_t pathBytes);

    // `current`: the 0-based index of the input being copied; `outputSize`:
    // the output's size now, if it has one; `seconds`: any steady clock.
    void sample(std::size_t current, std::optional<std::uint64_t> outputSize, double seconds);

    // Whether every input's size is known, so that `total` means something.
    bool totalKnown() const { return totalKnown_; }
    std::uint64_t total() const { return total_; }
    std::uint64_t done() const { return done_; }
    // Bytes per second over the last second of samples; 0 until there are two.
    double rate() const;
    // Seconds until the total is done at the present rate, once the samples
    // have run for kSettleSeconds; nullopt before, without a total or while
    // nothing moves.
    std::optional<double> secondsLeft() const;

    static constexpr double kSettleSeconds = 2.0;

private:
    std::vector<std::uint64_t> sizes_;
    std::vector<std::uint64_t> before_; // bytes of the inputs before each one
    std::vector<std::uint64_t> begins_; // where each input's bytes begin in the output
    bool totalKnown_ = false;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    std::deque<std::pair<double, std::uint64_t>> recent_;
    std::optional<double> firstSample_;
};
