/*
 * Takes the median from a sorted copy, leaving values_ in insertion order for lookups by
 * repetition; no values give 0.0.
 */
#include "Samples.h"

#include <algorithm>

double Samples::median() const {
    if (values_.empty()) {
        return 0.0;
    }
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t mid = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
}
