// The identities of many paths at once, for the merge's guard: one stat (and,
// on a system with overlays, the mount table's questions) per path, spread
// over the free cores in ranges of the list, each range with an identity
// finder of its own. A few paths are asked on the calling thread alone,
// where a thread would cost more than it saves.
#pragma once

#include "logic/FileIdentities.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class SpreadIdentityFinder {
public:
    // The fewest paths that a range of its own is worth.
    static constexpr std::size_t kPathsPerRange = 2048;
    // The cores sit idle while the engine copies: woken for the guard, 8 of
    // them took twice the time that all 15 of the shared VM took.
    static constexpr int kMostRanges = 16;

    // In the order of `paths`; none for a path that cannot be examined.
    static std::vector<std::optional<FileIdentities>>
    identitiesOf(const std::vector<std::u16string> &paths);
};
