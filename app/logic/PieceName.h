// A file name as a numbered piece: its last run of ASCII digits numbers it
// ("movie.ts.007", "scan-0042.dat", "log.3"), and what stands before and
// after that run names the set it belongs to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct PieceName {
    std::u16string_view prefix;
    // The run as written, leading zeros and all.
    std::u16string_view digits;
    // Holds no digit.
    std::u16string_view suffix;

    // Nothing when the name holds no digit. The parts view `name`.
    static std::optional<PieceName> parse(std::u16string_view name);

    std::size_t width() const { return digits.size(); }
    bool hasLeadingZero() const { return digits.size() > 1 && digits.front() == u'0'; }
    // As split tools name their pieces: a last extension of digits alone
    // ("x.001", "archive.7z.012"), after a name of its own.
    bool isSplitToolForm() const {
        return suffix.empty() && prefix.size() >= 2 && prefix.back() == u'.';
    }
    // The same set's name for another run of digits.
    std::u16string withDigits(std::u16string_view other) const;
};
