#include "FolderPieces.h"

#include "NumberOrder.h"

#include <algorithm>

FolderPieces::FolderPieces(std::vector<std::u16string> names) : names_(std::move(names)) {
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const std::optional<PieceName> piece = PieceName::parse(names_[i]);
        if (!piece) {
            continue;
        }
        Group &group = groups_[{piece->prefix, piece->suffix}];
        group.names.push_back(i);
        if (piece->hasLeadingZero()) {
            group.zeroWidths.insert(piece->width());
        }
    }
}

const FolderPieces::Group *FolderPieces::groupOf(const PieceName &piece) const {
    const auto found = groups_.find({piece.prefix, piece.suffix});
    return found == groups_.end() ? nullptr : &found->second;
}

// A width at which some name writes a leading zero is a fixed width: the
// names of that width form a set, and the other widths keep out of it.
std::size_t FolderPieces::setWidth(const PieceName &piece) const {
    const Group *group = groupOf(piece);
    if (piece.hasLeadingZero() || (group && group->zeroWidths.contains(piece.width()))) {
        return piece.width();
    }
    return 0;
}

PieceSet FolderPieces::setOf(const PieceName &piece) const {
    PieceSet set{std::u16string(piece.prefix), std::u16string(piece.suffix), setWidth(piece), {}};
    if (const Group *group = groupOf(piece)) {
        for (const std::size_t index : group->names) {
            const PieceName member = *PieceName::parse(names_[index]);
            const bool belongs =
                set.fixedWidth != 0
                    ? member.width() == set.fixedWidth
                    : !member.hasLeadingZero() && !group->zeroWidths.contains(member.width());
            if (belongs) {
                set.names.push_back(names_[index]);
            }
        }
    }
    // The piece belongs to its own set, whether or not the names held it.
    set.names.push_back(piece.withDigits(piece.digits));
    std::sort(set.names.begin(), set.names.end(),
              [](const std::u16string &a, const std::u16string &b) {
                  return NumberOrder::compareNumbers(PieceName::parse(a)->digits,
                                                     PieceName::parse(b)->digits) < 0;
              });
    set.names.erase(std::unique(set.names.begin(), set.names.end()), set.names.end());
    return set;
}
