#include "OrdinalSort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace OrdinalSort {
namespace {

// The number of leading code units that all texts share: the paths of one
// list mostly share long folder names, which no comparison needs to read.
std::size_t CommonPrefixLength(const std::vector<std::u16string> &texts) {
    if (texts.empty()) {
        return 0;
    }
    std::size_t common = texts.front().size();
    for (const auto &text : texts) {
        common = std::min(common, text.size());
        std::size_t i = 0;
        while (i < common && text[i] == texts.front()[i]) {
            ++i;
        }
        common = i;
    }
    return common;
}

// Ordinal on UTF-16 code units, like the strings' own operator<, for texts
// whose first `skip` units are equal; it compares four units at a time.
bool OrdinalLess(const std::u16string &a, const std::u16string &b, std::size_t skip) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = skip;
    for (; i + 4 <= common; i += 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y) {
            break;
        }
    }
    for (; i < common; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i];
        }
    }
    return a.size() < b.size();
}

// The four code units after the shared prefix, the first in the highest
// bits, a missing unit as 0: keys in this order order their texts the same
// way, and only equal keys need the texts themselves.
struct Keyed {
    std::uint64_t key;
    std::uint32_t index;
};

std::uint64_t KeyOf(const std::u16string &text, std::size_t skip) {
    std::uint64_t key = 0;
    for (std::size_t i = skip; i < skip + 4; ++i) {
        key = (key << 16) | (i < text.size() ? text[i] : 0u);
    }
    return key;
}

// Orders by key in passes over the key's bytes, lowest first, each pass
// stable: no comparison, so no branch that random names mispredict. A byte
// that every key shares costs its count alone.
void SortByKey(std::vector<Keyed> &order) {
    std::vector<Keyed> moved(order.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 256> starts{};
        for (const Keyed &entry : order) {
            ++starts[(entry.key >> shift) & 0xFF];
        }
        if (std::find(starts.begin(), starts.end(), order.size()) != starts.end()) {
            continue;
        }
        std::size_t start = 0;
        for (std::size_t &count : starts) {
            start += std::exchange(count, start);
        }
        for (const Keyed &entry : order) {
            moved[starts[(entry.key >> shift) & 0xFF]++] = entry;
        }
        order.swap(moved);
    }
}

} // namespace

// Equal texts are the same text, so their order among themselves shows
// nowhere: descending is ascending reversed.
void sort(std::vector<std::u16string> &texts, bool descending) {
    const std::size_t skip = CommonPrefixLength(texts);
    std::vector<Keyed> order(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        order[i] = Keyed{KeyOf(texts[i], skip), static_cast<std::uint32_t>(i)};
    }
    SortByKey(order);
    // Only texts of the same key need the texts themselves.
    for (auto run = order.begin(); run != order.end();) {
        const auto next = std::find_if(run + 1, order.end(),
                                       [&](const Keyed &entry) { return entry.key != run->key; });
        if (next - run > 1) {
            std::sort(run, next, [&](const Keyed &a, const Keyed &b) {
                return OrdinalLess(texts[a.index], texts[b.index], skip);
            });
        }
        run = next;
    }
    if (descending) {
        std::reverse(order.begin(), order.end());
    }
    std::vector<std::u16string> sorted;
    sorted.reserve(texts.size());
    for (const Keyed &entry : order) {
        sorted.push_back(std::move(texts[entry.index]));
    }
    texts = std::move(sorted);
}

} // namespace OrdinalSort
