#include "logic/PieceNumber.h"

#include "logic/NumberOrder.h"

#include <algorithm>

PieceNumber::PieceNumber(std::u16string_view digits) {
    digits.remove_prefix(std::min(digits.find_first_not_of(u'0'), digits.size()));
    digits_ = digits;
    if (isInteger()) {
        for (const char16_t digit : digits_) {
            value_ = value_ * 10 + static_cast<std::uint64_t>(digit - u'0');
        }
    }
}

int PieceNumber::compare(const PieceNumber &other) const {
    if (isInteger() && other.isInteger()) {
        return value_ < other.value_ ? -1 : (value_ > other.value_ ? 1 : 0);
    }
    return NumberOrder::compareNumbers(digits_, other.digits_);
}

// Past the integers only a run of nines carries into a longer number, so the
// texts are compared from their ends.
bool PieceNumber::isFollowedBy(const PieceNumber &next) const {
    if (isInteger() && next.isInteger()) {
        return value_ + 1 == next.value_;
    }
    const std::u16string_view a = digits_;
    const std::u16string_view b = next.digits_;
    // a + 1: the nines at a's end become zeros and the unit before them
    // goes up by one, or a 1 stands before them all.
    const std::size_t nines = a.size() - std::min(a.find_last_not_of(u'9') + 1, a.size());
    const std::size_t kept = a.size() - nines;
    if (kept == 0) {
        return b.size() == a.size() + 1 && b.front() == u'1' &&
               b.substr(1).find_first_not_of(u'0') == std::u16string_view::npos;
    }
    return b.size() == a.size() && a.substr(0, kept - 1) == b.substr(0, kept - 1) &&
           b[kept - 1] == a[kept - 1] + 1 &&
           b.substr(kept).find_first_not_of(u'0') == std::u16string_view::npos;
}
