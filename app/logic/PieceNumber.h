// The number that a piece's run of digits writes, kept as the digits
// without their leading zeros and, where they fit, as an integer: sets of
// tens of thousands of pieces are sorted and walked by it, and an integer
// compares at once where texts compare unit by unit.
#pragma once

#include <cstdint>
#include <string_view>

class PieceNumber {
public:
    PieceNumber() = default;
    // digits: ASCII digits only.
    explicit PieceNumber(std::u16string_view digits);

    // Without leading zeros; empty for zero.
    std::u16string_view digits() const { return digits_; }
    // Negative, 0 or positive, as NumberOrder::compareNumbers.
    int compare(const PieceNumber &other) const;
    bool operator==(const PieceNumber &other) const { return compare(other) == 0; }
    // Whether `next` writes this number plus one.
    bool isFollowedBy(const PieceNumber &next) const;

private:
    // 10^19 - 1 is the largest number of 19 digits; it fits in 64 bits.
    static constexpr std::size_t kIntegerDigits = 19;
    bool isInteger() const { return digits_.size() <= kIntegerDigits; }

    std::u16string_view digits_;
    std::uint64_t value_ = 0;
};
