// The number order of "Sort by Number" (NumberOrder) against a slow
// reference that cuts each text into its numbers and other units first:
// every pair compares as the reference compares it, the comparison is
// antisymmetric and equal only for identical texts, so that it is a strict
// weak order, and the sort gives the reference's order both ways.
//
// Input: texts separated by "\n", one byte per UTF-16 unit (0x00-0xFE stand
// for U+0000-U+00FE); 0xFF takes the next two bytes, big-endian, as any
// other unit, so that non-ASCII digits and surrogates are reached too.
#include "PropertyCheck.h"
#include "logic/NumberOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxTexts = 24;

std::vector<std::u16string> textsFrom(const uint8_t *data, size_t size) {
    std::vector<std::u16string> texts(1);
    for (size_t i = 0; i < size && texts.size() <= kMaxTexts; ++i) {
        if (data[i] == '\n') {
            texts.emplace_back();
        } else if (data[i] == 0xFF && i + 2 < size) {
            texts.back().push_back(static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]));
            i += 2;
        } else {
            texts.back().push_back(data[i]);
        }
    }
    return texts;
}

// A run of ASCII digits as its value's digits, or one other unit.
struct Token {
    bool number = false;
    std::u16string units;
};

std::vector<Token> tokensOf(const std::u16string &text) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < u'0' || text[i] > u'9') {
            tokens.push_back({false, text.substr(i, 1)});
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
            ++end;
        }
        std::u16string digits = text.substr(i, end - i);
        digits.erase(0, std::min(digits.find_first_not_of(u'0'), digits.size()));
        tokens.push_back({true, digits});
        i = end;
    }
    return tokens;
}

// Numbers by value; a number against another unit as a digit against it.
int compareTokens(const Token &a, const Token &b) {
    if (a.number && b.number) {
        if (a.units.size() != b.units.size()) {
            return a.units.size() < b.units.size() ? -1 : 1;
        }
        return a.units.compare(b.units) < 0 ? -1 : (a.units == b.units ? 0 : 1);
    }
    const char16_t x = a.number ? u'0' : a.units.front();
    const char16_t y = b.number ? u'0' : b.units.front();
    return x < y ? -1 : (x == y ? 0 : 1);
}

int referenceCompare(const std::u16string &a, const std::u16string &b) {
    const std::vector<Token> x = tokensOf(a);
    const std::vector<Token> y = tokensOf(b);
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (const int order = compareTokens(x[i], y[i])) {
            return order;
        }
    }
    if (x.size() != y.size()) {
        return x.size() < y.size() ? -1 : 1;
    }
    return a < b ? -1 : (a == b ? 0 : 1);
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<std::u16string> texts = textsFrom(data, size);
    for (const std::u16string &a : texts) {
        for (const std::u16string &b : texts) {
            const int order = sign(NumberOrder::compare(a, b));
            PROPERTY(order == referenceCompare(a, b));
            PROPERTY(order == -sign(NumberOrder::compare(b, a)));
            PROPERTY((order == 0) == (a == b));
            PROPERTY(NumberOrder::less(a, b) == (order < 0));
        }
    }
    std::vector<std::u16string> expected = texts;
    std::sort(expected.begin(), expected.end(),
              [](const auto &a, const auto &b) { return referenceCompare(a, b) < 0; });
    std::vector<std::u16string> ascending = texts;
    NumberOrder::sort(ascending, false);
    PROPERTY(ascending == expected);
    std::vector<std::u16string> descending = texts;
    NumberOrder::sort(descending, true);
    PROPERTY(std::equal(descending.begin(), descending.end(), expected.rbegin(), expected.rend()));
    return 0;
}
