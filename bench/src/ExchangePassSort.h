// The exchange-pass (bubble) sort that the list's sort once was, kept to
// show what the stable sort saves: passes over all neighbours, with a bound
// that never shrinks, until a pass exchanges nothing.
#pragma once

#include <string>
#include <vector>

class ExchangePassSort {
public:
    // 0 ascending, any other value descending; returns the number of passes.
    static long sort(std::vector<std::u16string> &texts, int direction);
};
