#include "logic/FolderPieces.h"

#include "logic/NumberOrder.h"

#include <algorithm>

// A name given twice is one name twice in its group, which setOf reads once.
FolderPieces::FolderPieces(std::vector<std::u16string> names) : names_(std::move(names)) {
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
    // The piece belongs to its own set, whether or not the names held it.
    const std::u16string own = piece.withDigits(piece.digits);
    // Each member's number without its leading zeros, beside its name: the
    // numbers order by length first, then as texts.
    std::vector<std::pair<std::u16string_view, std::u16string_view>> members;
    auto add = [&members, &set](std::u16string_view name) {
        const std::u16string_view digits = set.digitsOf(name);
        const std::size_t zeros = std::min(digits.find_first_not_of(u'0'), digits.size());
        members.emplace_back(digits.substr(zeros), name);
    };
    add(own);
    if (const Group *group = groupOf(piece)) {
        for (const std::size_t index : group->names) {
            const PieceName member = *PieceName::parse(names_[index]);
            const bool belongs =
                set.fixedWidth != 0
                    ? member.width() == set.fixedWidth
                    : !member.hasLeadingZero() && !group->zeroWidths.contains(member.width());
            if (belongs) {
                add(names_[index]);
            }
        }
    }
    std::sort(members.begin(), members.end(), [](const auto &a, const auto &b) {
        return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a < b;
    });
    members.erase(std::unique(members.begin(), members.end()), members.end());
    set.names.reserve(members.size());
    for (const auto &member : members) {
        set.names.emplace_back(member.second);
    }
    return set;
}
