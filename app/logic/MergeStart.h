// What the merge's check saw of its files just before the open, kept so that
// a failure can tell what changed since.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct MergeStart {
    struct Look {
        std::uint64_t size = 0;
        std::int64_t modified = 0;
    };

    // A file had the output's name: a ticked 上書 has emptied it.
    bool outputExisted = false;
    // Each input's size and time, where it was a regular, non-empty file.
    std::vector<std::optional<Look>> inputs;
};
