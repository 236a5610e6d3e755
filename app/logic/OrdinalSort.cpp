#include "logic/OrdinalSort.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace OrdinalSort {
namespace {

// A text's place in the list and four of its code units, the first in the
// highest bits, a missing unit as 0: keys in this order order their texts
// the same way, and only equal keys need the texts themselves.
struct Keyed {
    std::uint64_t key;
    std::uint32_t index;
};

// Runs of this many texts or fewer are compared outright.
constexpr std::size_t kFewTexts = 32;

// The number of leading code units that the run's texts share beyond the
// `known` they are known to share: the paths of one list mostly share long
// folder names, and the names in one folder often a stem, which no
// comparison needs to read.
std::size_t SharedLength(std::span<const Keyed> run, const std::vector<std::u16string> &texts,
                         std::size_t known) {
    const std::u16string &first = texts[run.front().index];
    std::size_t shared = first.size();
    for (const Keyed &entry : run) {
        const std::u16string &text = texts[entry.index];
        shared = std::min(shared, text.size());
        std::size_t i = known;
        while (i < shared && text[i] == first[i]) {
            ++i;
        }
        shared = i;
    }
    return shared;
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

std::uint64_t KeyOf(const std::u16string &text, std::size_t skip) {
    std::uint64_t key = 0;
    for (std::size_t i = skip; i < skip + 4; ++i) {
        key = (key << 16) | (i < text.size() ? text[i] : 0u);
    }
    return key;
}

// A unit of 0 in a key is a NUL or the text's end, which only the texts
// tell apart.
bool HoldsZeroUnit(std::uint64_t key) {
    for (int shift = 0; shift < 64; shift += 16) {
        if (((key >> shift) & 0xFFFF) == 0) {
            return true;
        }
    }
    return false;
}

// Orders by key in passes over the key's bytes, lowest first, each pass
// stable: no comparison, so no branch that random names mispredict. A byte
// that every key shares costs its count alone. `spare` is as long as `run`.
void SortByKey(std::span<Keyed> run, std::span<Keyed> spare) {
    std::span<Keyed> from = run;
    std::span<Keyed> to = spare;
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 256> starts{};
        for (const Keyed &entry : from) {
            ++starts[(entry.key >> shift) & 0xFF];
        }
        if (std::find(starts.begin(), starts.end(), from.size()) != starts.end()) {
            continue;
        }
        std::size_t start = 0;
        for (std::size_t &count : starts) {
            start += std::exchange(count, start);
        }
        for (const Keyed &entry : from) {
            to[starts[(entry.key >> shift) & 0xFF]++] = entry;
        }
        std::swap(from, to);
    }
    if (from.data() != run.data()) {
        std::copy(from.begin(), from.end(), run.begin());
    }
}

// Sorts a run of texts that agree on their first `known` units: by the four
// units after all that they share, then each run of equal keys the same way
// from four units further on, until a run is small or a key ends a text.
void SortRun(std::span<Keyed> run, std::span<Keyed> spare, const std::vector<std::u16string> &texts,
             std::size_t known) {
    if (run.size() < 2) {
        return;
    }
    const std::size_t skip = SharedLength(run, texts, known);
    auto compared = [&](std::span<Keyed> few, std::size_t from) {
        std::sort(few.begin(), few.end(), [&](const Keyed &a, const Keyed &b) {
            return OrdinalLess(texts[a.index], texts[b.index], from);
        });
    };
    if (run.size() <= kFewTexts) {
        compared(run, skip);
        return;
    }
    for (Keyed &entry : run) {
        entry.key = KeyOf(texts[entry.index], skip);
    }
    SortByKey(run, spare);
    for (std::size_t first = 0; first < run.size();) {
        std::size_t end = first + 1;
        while (end < run.size() && run[end].key == run[first].key) {
            ++end;
        }
        const std::span<Keyed> same = run.subspan(first, end - first);
        if (HoldsZeroUnit(same.front().key)) {
            compared(same, skip);
        } else {
            SortRun(same, spare.subspan(first, end - first), texts, skip + 4);
        }
        first = end;
    }
}

} // namespace

// Equal texts are the same text, so their order among themselves shows
// nowhere: descending is ascending reversed.
void sort(std::vector<std::u16string> &texts, bool descending) {
    std::vector<Keyed> order(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        order[i] = Keyed{0, static_cast<std::uint32_t>(i)};
    }
    std::vector<Keyed> spare(order.size());
    SortRun(order, spare, texts, 0);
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
