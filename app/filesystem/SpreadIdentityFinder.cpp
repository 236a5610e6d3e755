/*
 * Cuts the path list into consecutive ranges and asks each on a thread of its own, the first on
 * the calling thread. The result vector has its full size from the start and each index belongs to
 * one range, so the threads write to it without a lock; all are joined before it is returned.
 */
#include "filesystem/SpreadIdentityFinder.h"

#include "filesystem/FileIdentityFinder.h"
#include "pathtext/PathCodec.h"

#include <algorithm>
#include <sched.h>
#include <system_error>
#include <thread>

namespace {

int rangesFor(std::size_t paths) {
    cpu_set_t cores;
    const int free = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    const auto worth = static_cast<int>(
        std::min<std::size_t>(paths / SpreadIdentityFinder::kPathsPerRange,
                              static_cast<std::size_t>(SpreadIdentityFinder::kMostRanges)));
    // 10000 paths are worth 4 ranges, so 8 cores still give 4; below 2048 the quotient is 0 and is
    // raised to 1.
    return std::clamp(std::min(free, worth), 1, SpreadIdentityFinder::kMostRanges);
}

} // namespace

std::vector<std::optional<FileIdentities>>
SpreadIdentityFinder::identitiesOf(const std::vector<std::u16string> &paths) {
    std::vector<std::optional<FileIdentities>> identities(paths.size());
    // The mount table is read once; each range asks a copy of the finder,
    // whose folder it remembers is its own.
    FileIdentityFinder finder;
    const int count = rangesFor(paths.size());
    // Rounded up so that no path is left over: 10001 paths in 4 ranges give a step of 2501, and
    // the last range holds 2498.
    const std::size_t step =
        (paths.size() + static_cast<std::size_t>(count) - 1) / static_cast<std::size_t>(count);
    auto ask = [&paths, &identities, step](FileIdentityFinder &rangeFinder, std::size_t range) {
        const std::size_t end = std::min(paths.size(), (range + 1) * step);
        for (std::size_t i = range * step; i < end; ++i) {
            identities[i] = rangeFinder.identitiesOf(PathCodec::encode(paths[i]));
        }
    };
    std::vector<FileIdentityFinder> finders(static_cast<std::size_t>(count - 1), finder);
    std::vector<std::thread> askers;
    // Room made first: a thread once started is joined, whatever follows.
    askers.reserve(finders.size());
    for (std::size_t range = 1; range < static_cast<std::size_t>(count); ++range) {
        FileIdentityFinder &rangeFinder = finders[range - 1];
        try {
            askers.emplace_back([&ask, &rangeFinder, range] { ask(rangeFinder, range); });
        } catch (const std::system_error &) {
            // Where the system grants no further thread, the range is asked here instead, so its
            // results are not lost.
            ask(rangeFinder, range);
        }
    }
    ask(finder, 0);
    for (std::thread &asker : askers) {
        asker.join();
    }
    return identities;
}
