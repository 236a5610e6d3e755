/*
 * Applies an order to texts and reverses it, moving the strings rather than copying them.
 */
#include "logic/ListOrder.h"

#include <algorithm>
#include <cstddef>
#include <utility>

std::vector<std::u16string> arranged(std::vector<std::u16string> texts, const ListOrder &order) {
    std::vector<std::u16string> result;
    result.reserve(texts.size());
    // The order 2, 0, 1 turns a, b, c into c, a, b. Each place must occur exactly once, since a
    // text is moved out when its place is read.
    for (const std::uint16_t place : order) {
        result.push_back(std::move(texts[place]));
    }
    return result;
}

std::vector<std::u16string> unarranged(std::vector<std::u16string> texts, const ListOrder &order) {
    std::vector<std::u16string> result(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        result[order[i]] = std::move(texts[i]);
    }
    return result;
}

void moveItem(std::vector<std::u16string> &texts, int16_t from, int16_t to) {
    const auto first = texts.begin();
    if (from < to) {
        // From 1 to 3, a, b, c become b, c, a.
        std::rotate(first + (from - 1), first + from, first + to);
    } else if (to < from) {
        std::rotate(first + (to - 1), first + (from - 1), first + from);
    }
}
