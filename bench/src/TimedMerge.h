// The timed part of a merge benchmark, for the groups that write outputs.
#pragma once

#include "MergeContender.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace TimedMerge {

// One repetition: first, untimed, a sync, so that the write-back of earlier
// runs' outputs lands in none of them; then the merge, timed. A failed merge
// marks the benchmark as failed.
inline void run(benchmark::State &state, MergeContender &merge,
                const std::vector<std::string> &inputs, const std::string &output) {
    sync();
    bool ok = true;
    for (auto _ : state) {
        ok = merge.merge(inputs, output);
    }
    if (!ok) {
        state.SkipWithError("the merge failed");
    }
}

} // namespace TimedMerge
