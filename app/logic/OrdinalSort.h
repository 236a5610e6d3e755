// Sorts texts ordinally on their UTF-16 code units, ascending or descending,
// as the input list's sort does. Equal texts keep their order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrdinalSort {

// Where the sorted texts come from: entry i is the 0-based place in `texts`
// of the text that sorts to place i.
std::vector<std::uint32_t> order(const std::vector<std::u16string> &texts, bool descending);

void sort(std::vector<std::u16string> &texts, bool descending);

} // namespace OrdinalSort
