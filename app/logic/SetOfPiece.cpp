/*
 * Finds the set that one path's file belongs to and edits lists of paths by that membership. The
 * set is chosen once, in `of`, from the folder's entries and the listed names together; the other
 * members only read it. Paths are rebuilt as folder_ + name with nothing between, so the folder
 * text has to carry its own separator, and a path whose folder is spelled differently is no
 * member.
 */
#include "logic/SetOfPiece.h"

#include "logic/FolderPieces.h"
#include "logic/NumberOrder.h"
#include "logic/PieceName.h"
#include "logic/PiecePath.h"

#include <algorithm>
#include <set>

SetOfPiece::SetOfPiece(std::u16string folder, PieceSet set)
    : folder_(std::move(folder)), set_(std::move(set)) {}

std::optional<std::u16string> SetOfPiece::folderOf(const std::u16string &path) {
    std::optional<PiecePath> split = PiecePath::of(path);
    if (!split || !PieceName::parse(split->name)) {
        return std::nullopt;
    }
    return std::move(split->folder);
}

std::optional<SetOfPiece> SetOfPiece::of(const std::u16string &path,
                                         std::vector<std::u16string> folderEntries,
                                         const std::vector<std::u16string> &listed) {
    std::optional<PiecePath> split = PiecePath::of(path);
    if (!split) {
        return std::nullopt;
    }
    const std::optional<PieceName> piece = PieceName::parse(split->name);
    if (!piece) {
        return std::nullopt;
    }
    for (const std::u16string &text : listed) {
        if (std::optional<PiecePath> other = PiecePath::of(text);
            other && other->folder == split->folder) {
            folderEntries.push_back(std::move(other->name));
        }
    }
    const FolderPieces folder(std::move(folderEntries));
    return SetOfPiece(std::move(split->folder), folder.setOf(*piece));
}

bool SetOfPiece::holds(const std::u16string &path) const {
    // A cheap test ahead of the split. It is not enough alone, since a path in a subfolder starts
    // with folder_ too.
    if (!path.starts_with(folder_)) {
        return false;
    }
    const std::optional<PiecePath> split = PiecePath::of(path);
    return split && split->folder == folder_ && set_.contains(split->name);
}

std::vector<std::u16string>
SetOfPiece::pathsLackedBy(const std::vector<std::u16string> &texts) const {
    const std::set<std::u16string> listed(texts.begin(), texts.end());
    std::vector<std::u16string> lacked;
    for (const std::u16string &name : set_.names) {
        std::u16string path = folder_ + name;
        if (!listed.contains(path)) {
            lacked.push_back(std::move(path));
        }
    }
    return lacked;
}

void SetOfPiece::gather(std::vector<std::u16string> &texts) const {
    std::vector<std::u16string> members;
    std::vector<std::u16string> others;
    // Ends as the count of other texts ahead of the first member: others only grows, so the
    // minimum stays at the first member's value. For x, b2, y, b1 with b1 and b2 in the set it
    // goes 4, 1, 1, and the result is x, b1, b2, y.
    std::size_t firstMember = texts.size();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (holds(texts[i])) {
            firstMember = std::min(firstMember, others.size());
            members.push_back(std::move(texts[i]));
        } else {
            others.push_back(std::move(texts[i]));
        }
    }
    // holds let each member in only with folder_ as its prefix, so the cut is in range and leaves
    // the name.
    const std::size_t at = folder_.size();
    // Stable, so a path listed twice or names with equal numbers keep their list order.
    std::stable_sort(members.begin(), members.end(),
                     [this, at](const std::u16string &a, const std::u16string &b) {
                         return NumberOrder::compareNumbers(
                                    set_.digitsOf(std::u16string_view(a).substr(at)),
                                    set_.digitsOf(std::u16string_view(b).substr(at))) < 0;
                     });
    texts = std::move(others);
    texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(std::min(firstMember, texts.size())),
                 std::make_move_iterator(members.begin()), std::make_move_iterator(members.end()));
}
