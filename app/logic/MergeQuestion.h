// The text of the one question the merge asks before it opens anything,
// when its checks found something: the first few findings, each on a line
// of its own, and how many more there are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace MergeQuestion {

// Findings shown in the box; a box of more would not fit on a screen.
inline constexpr std::size_t kShownFindings = 5;

// Of one finding or more.
std::u16string text(const std::vector<std::u16string> &findings);

} // namespace MergeQuestion
