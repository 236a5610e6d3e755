// The order of "Sort by Number": runs of ASCII digits compare by the number
// they write, of any length, and every other code unit ordinally, as the
// list's sort compares; texts that this leaves equal ("a01", "a1") are put
// in their ordinal order, so that only identical texts are equal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace NumberOrder {

inline bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// Two runs of digits by the numbers they write: negative, 0 or positive.
// Leading zeros count for nothing, so no run is too long.
int compareNumbers(std::u16string_view a, std::u16string_view b);

// Negative, 0 (identical texts only) or positive.
int compare(std::u16string_view a, std::u16string_view b);

inline bool less(std::u16string_view a, std::u16string_view b) {
    return compare(a, b) < 0;
}

// Entry i is the index of the text that goes to place i.
std::vector<std::uint32_t> order(const std::vector<std::u16string> &texts, bool descending);
void sort(std::vector<std::u16string> &texts, bool descending);

} // namespace NumberOrder
