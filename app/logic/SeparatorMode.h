// How the pieces of the output are separated: the mode argument of the
// engine's myCFileOpen, under the names the engine gives its values. Every
// other 16-bit value is a mode as well and is carried unchanged (the -1 of a
// box that the user has typed into among them): the engine writes no
// separator for it, and it is the engine's to say so.
#pragma once

#include "Ravelox.h"

#include <cstddef>
#include <cstdint>

enum class SeparatorMode : int16_t {
    None = RAVELOX_MODE_NONE,
    FileName = RAVELOX_MODE_FILE_NAME,
    SeparatorLine = RAVELOX_MODE_SEPARATOR_LINE,
};

// The mode that a position of the separator-mode box stands for: its items
// stand in the order of the modes' values, so the position is the mode, and
// -1 (no item selected) passes on as it is.
constexpr SeparatorMode separatorModeAt(int16_t position) {
    return static_cast<SeparatorMode>(position);
}

// The mode as the engine's 16-bit argument.
constexpr int16_t engineValue(SeparatorMode mode) {
    return static_cast<int16_t>(mode);
}

// The bytes of the block that the engine writes before an input whose path
// is pathBytes long.
constexpr std::uint64_t separatorBlockLength(SeparatorMode mode, std::size_t pathBytes) {
    constexpr std::uint64_t kOpeningRule = 34; // CR LF, thirty hyphens, CR LF
    constexpr std::uint64_t kClosingRule = 36; // the same and one more CR LF
    if (mode == SeparatorMode::FileName) {
        return kOpeningRule + pathBytes + kClosingRule;
    }
    return mode == SeparatorMode::SeparatorLine ? kClosingRule : 0;
}
