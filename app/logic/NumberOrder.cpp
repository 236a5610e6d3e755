#include "logic/NumberOrder.h"

#include <algorithm>
#include <cstdint>

namespace NumberOrder {
namespace {

std::size_t DigitRunEnd(std::u16string_view text, std::size_t from) {
    while (from < text.size() && isDigit(text[from])) {
        ++from;
    }
    return from;
}

int Ordinal(std::u16string_view a, std::u16string_view b) {
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Texts whose first `skip` units are equal, `skip` not inside a run of
// digits: the paths of one list mostly share a long folder name, which no
// comparison needs to read again.
int CompareFrom(std::u16string_view a, std::u16string_view b, std::size_t skip) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t first = skip;
    while (first < common && a[first] == b[first]) {
        ++first;
    }
    if (first == a.size() && first == b.size()) {
        return 0;
    }
    // What the two texts share tells nothing when a run of digits carries on
    // past it: compare from that run's start.
    std::size_t start = first;
    while (start > skip && isDigit(a[start - 1])) {
        --start;
    }
    std::size_t i = start;
    std::size_t j = start;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t endA = DigitRunEnd(a, i);
            const std::size_t endB = DigitRunEnd(b, j);
            if (const int order = compareNumbers(a.substr(i, endA - i), b.substr(j, endB - j))) {
                return order;
            }
            i = endA;
            j = endB;
            continue;
        }
        // A digit against any other unit: every digit lies on the same side
        // of that unit, so the number stands where its digits would.
        if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    return Ordinal(a.substr(first), b.substr(first));
}

std::size_t SharedLength(const std::vector<std::u16string> &texts) {
    if (texts.empty()) {
        return 0;
    }
    const std::u16string &first = texts.front();
    std::size_t shared = first.size();
    for (const std::u16string &text : texts) {
        shared = std::min(shared, text.size());
        shared = static_cast<std::size_t>(
            std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(shared),
                          text.begin())
                .first -
            first.begin());
    }
    while (shared > 0 && isDigit(first[shared - 1])) {
        --shared;
    }
    return shared;
}

} // namespace

int compareNumbers(std::u16string_view a, std::u16string_view b) {
    const std::size_t zerosA = std::min(a.find_first_not_of(u'0'), a.size());
    const std::size_t zerosB = std::min(b.find_first_not_of(u'0'), b.size());
    a.remove_prefix(zerosA);
    b.remove_prefix(zerosB);
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return Ordinal(a, b);
}

int compare(std::u16string_view a, std::u16string_view b) {
    return CompareFrom(a, b, 0);
}

// Only identical texts are equal, so descending is ascending reversed.
std::vector<std::uint32_t> order(const std::vector<std::u16string> &texts, bool descending) {
    const std::size_t shared = SharedLength(texts);
    std::vector<std::uint32_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return CompareFrom(texts[a], texts[b], shared) < 0;
    });
    if (descending) {
        std::reverse(order.begin(), order.end());
    }
    return order;
}

void sort(std::vector<std::u16string> &texts, bool descending) {
    const std::vector<std::uint32_t> order = NumberOrder::order(texts, descending);
    std::vector<std::u16string> sorted;
    sorted.reserve(texts.size());
    for (const std::uint32_t index : order) {
        sorted.push_back(std::move(texts[index]));
    }
    texts = std::move(sorted);
}

} // namespace NumberOrder
