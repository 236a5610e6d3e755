// Timing several ways of merging the same inputs side by side: each runs
// once per repetition, in an order rotated each repetition, and ratios are
// taken within a repetition, so that drift on a shared machine cancels out.
#pragma once

#include "MergeContender.h"
#include "OutputDigest.h"
#include "Samples.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RotatedTiming {

// One untimed run of each contender, in order, which checks the outputs and
// warms what is left: the digest of each one's output. `failed` as below.
std::vector<OutputDigest>
untimedRound(const std::vector<std::unique_ptr<MergeContender>> &contenders,
             const std::vector<std::string> &inputs, const std::string &output,
             const std::function<void(std::size_t)> &failed);

// Each contender's times, in its own order of repetitions. The output is
// deleted before each run; `failed` is told the index of a contender whose
// merge reported a failure.
std::vector<Samples> run(const std::vector<std::unique_ptr<MergeContender>> &contenders,
                         const std::vector<std::string> &inputs, const std::string &output,
                         int repetitions, const std::function<void(std::size_t)> &failed);

// The median of measured / reference over the repetitions.
double pairedRatio(const Samples &measured, const Samples &reference);

} // namespace RotatedTiming
