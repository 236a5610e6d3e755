/*
 * Joins findings into lines without a trailing line break. Seven findings give five lines and then
 * "and 2 more."; exactly five give no such line.
 */
#include "logic/MergeQuestion.h"

#include <algorithm>

namespace MergeQuestion {

std::u16string text(const std::vector<std::u16string> &findings) {
    std::u16string text;
    const std::size_t shown = std::min(findings.size(), kShownFindings);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            text += u'\n';
        }
        text += findings[i];
    }
    if (findings.size() > shown) {
        const std::string more = std::to_string(findings.size() - shown);
        text += u"\nand ";
        // The digits are ASCII, so each char widens directly to one UTF-16 unit.
        text.append(more.begin(), more.end());
        text += u" more.";
    }
    return text;
}

} // namespace MergeQuestion
