/*
 * Cuts a file name around its last run of digits, scanning from the end, and joins the outer parts
 * around another run.
 */
#include "logic/PieceName.h"

#include "logic/NumberOrder.h"

std::optional<PieceName> PieceName::parse(std::u16string_view name) {
    std::size_t end = name.size();
    while (end > 0 && !NumberOrder::isDigit(name[end - 1])) {
        --end;
    }
    if (end == 0) {
        return std::nullopt;
    }
    // The unit at end - 1 is known to be a digit, so the run holds at least one: "log.12" gives
    // start 4 and end 6.
    std::size_t start = end - 1;
    while (start > 0 && NumberOrder::isDigit(name[start - 1])) {
        --start;
    }
    // Within the name by the loops above: no substr's checks.
    const char16_t *const text = name.data();
    return PieceName{std::u16string_view(text, start),
                     std::u16string_view(text + start, end - start),
                     std::u16string_view(text + end, name.size() - end)};
}

std::u16string PieceName::withDigits(std::u16string_view other) const {
    std::u16string name;
    name.reserve(prefix.size() + other.size() + suffix.size());
    name.append(prefix).append(other).append(suffix);
    return name;
}
