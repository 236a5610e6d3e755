/*
 * Runs the contenders over the same inputs and one shared output path, either once for their
 * digests or repeatedly for their times. Results are stored by contender index, not by running
 * order. Sample number rep of each contender therefore comes from the same repetition, which
 * pairedRatio() relies on.
 */
#include "RotatedTiming.h"

#include "Stopwatch.h"

#include <unistd.h>

namespace RotatedTiming {

std::vector<OutputDigest>
untimedRound(const std::vector<std::unique_ptr<MergeContender>> &contenders,
             const std::vector<std::string> &inputs, const std::string &output,
             const std::function<void(std::size_t)> &failed) {
    std::vector<OutputDigest> digests;
    for (std::size_t which = 0; which < contenders.size(); ++which) {
        unlink(output.c_str());
        if (!contenders[which]->merge(inputs, output)) {
            failed(which);
        }
        // Taken before the next contender deletes the output, and also after a failure, so that
        // digests keep the indices of contenders.
        digests.push_back(OutputDigest::of(output));
    }
    return digests;
}

std::vector<Samples> run(const std::vector<std::unique_ptr<MergeContender>> &contenders,
                         const std::vector<std::string> &inputs, const std::string &output,
                         int repetitions, const std::function<void(std::size_t)> &failed) {
    const std::size_t count = contenders.size();
    std::vector<Samples> times(count);
    for (int rep = 0; rep < repetitions; ++rep) {
        for (std::size_t k = 0; k < count; ++k) {
            // With three contenders the order is 0 1 2, then 1 2 0, then 2 0 1.
            const std::size_t which = (k + static_cast<std::size_t>(rep)) % count;
            unlink(output.c_str());
            // Started after the unlink, so deleting the old output is not timed.
            Stopwatch watch;
            const bool ok = contenders[which]->merge(inputs, output);
            // A failed merge still adds its time; leaving it out would shift later repetitions
            // against the other contenders.
            times[which].add(watch.elapsed());
            if (!ok) {
                failed(which);
            }
        }
    }
    unlink(output.c_str());
    return times;
}

double pairedRatio(const Samples &measured, const Samples &reference) {
    Samples ratios;
    for (std::size_t rep = 0; rep < measured.size() && rep < reference.size(); ++rep) {
        // A zero reference time is skipped rather than divided by; with no usable pair the result
        // is 0.0.
        if (reference.at(rep) > 0.0) {
            ratios.add(measured.at(rep) / reference.at(rep));
        }
    }
    return ratios.median();
}

} // namespace RotatedTiming
