// Sorts texts ordinally on their UTF-16 code units, ascending or descending,
// as the input list's sort does. Equal texts keep their order.
#pragma once

#include <string>
#include <vector>

namespace OrdinalSort {

void sort(std::vector<std::u16string> &texts, bool descending);

} // namespace OrdinalSort
