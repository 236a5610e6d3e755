// The files of one folder that number the pieces of one set: names that
// differ only in their last run of digits, all of one width when any of
// them writes a leading zero there ("x.001" to "x.100"), of any width
// otherwise ("log.1" to "log.12").
#pragma once

#include "logic/PieceName.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct PieceSet {
    std::u16string prefix;
    std::u16string suffix;
    // 0: any width, and no number written with a leading zero.
    std::size_t fixedWidth = 0;
    // The names, in number order; no two write the same number.
    std::vector<std::u16string> names;

    bool isSplitToolForm() const;
    // The digits of a name that has the set's prefix and suffix.
    std::u16string_view digitsOf(std::u16string_view name) const {
        return name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    }
    bool contains(std::u16string_view name) const;
    // The name that writes this number (digits without leading zeros, "0"
    // for zero) as the set writes its numbers.
    std::u16string nameOf(std::u16string_view number) const;
};
