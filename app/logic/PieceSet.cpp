/*
 * Tests and writes a set's names, leaving the cutting and joining around the digits to PieceName.
 */
#include "logic/PieceSet.h"

#include "logic/NumberOrder.h"

#include <algorithm>

bool PieceSet::isSplitToolForm() const {
    return PieceName{prefix, u"0", suffix}.isSplitToolForm();
}

bool PieceSet::contains(std::u16string_view name) const {
    const std::optional<PieceName> piece = PieceName::parse(name);
    if (!piece || piece->prefix != prefix || piece->suffix != suffix) {
        return false;
    }
    // Relies on names being in number order; the search may stop at a greater number, so the whole
    // name is compared afterwards.
    const auto found =
        std::lower_bound(names.begin(), names.end(), piece->digits,
                         [this](const std::u16string &member, auto digits) {
                             return NumberOrder::compareNumbers(digitsOf(member), digits) < 0;
                         });
    return found != names.end() && *found == name;
}

std::u16string PieceSet::nameOf(std::u16string_view number) const {
    std::u16string digits;
    // With fixedWidth 3, "7" becomes "007"; a number of 3 or more digits gets no zeros.
    if (number.size() < fixedWidth) {
        digits.assign(fixedWidth - number.size(), u'0');
    }
    digits.append(number);
    return PieceName{prefix, {}, suffix}.withDigits(digits);
}
