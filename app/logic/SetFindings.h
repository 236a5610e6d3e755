// What the list's sets of pieces show before a merge: holes, short pieces
// and pieces out of order. Sets are found as "Add the Other Pieces" finds
// them, in each folder's listing together with the listed names.
#pragma once

#include "logic/SetFinding.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace SetFindings {

// The names of a folder's entries, by the folder as PiecePath gives it. A
// folder that is not here is known only by the listed names in it.
using Listings = std::map<std::u16string, std::vector<std::u16string>>;

// The folders whose listings the findings read: those of the listed pieces,
// each once, in the order they first appear.
std::vector<std::u16string> foldersToList(const std::vector<std::u16string> &paths);
// Of those, the folders whose listings can change what find says: those
// that hold two listed pieces that differ only in their digits, in the same
// order. Without such a pair no set of the folder has two listed pieces.
std::vector<std::u16string> foldersThatMayAsk(const std::vector<std::u16string> &paths);

// paths: the list's texts in list order; sizes: each one's size, where
// known. The findings come set by set, in the order of each set's first
// listed piece: its holes in number order, then a short piece, then the
// order.
std::vector<SetFinding> find(const std::vector<std::u16string> &paths,
                             const std::vector<std::optional<std::uint64_t>> &sizes,
                             const Listings &listings);

} // namespace SetFindings
