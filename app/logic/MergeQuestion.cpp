#include "logic/MergeQuestion.h"

#include <algorithm>

namespace MergeQuestion {

std::u16string text(const std::vector<std::u16string> &findings) {
    std::u16string text;
    const std::size_t shown = std::min(findings.size(), kShownFindings);
    for (std::size_t i = 0; i < shown; ++i) {
        text += (i == 0 ? u"" : u"\n") + findings[i];
    }
    if (findings.size() > shown) {
        const std::string more = std::to_string(findings.size() - shown);
        text += u"\nand " + std::u16string(more.begin(), more.end()) + u" more.";
    }
    return text;
}

} // namespace MergeQuestion
