#include "logic/FolderPieces.h"

#include <algorithm>
#include <cstring>

FolderPieces::FolderPieces(std::vector<std::u16string> names) : owned_(std::move(names)) {
    for (const std::u16string &name : owned_) {
        add(name);
    }
}

FolderPieces::FolderPieces(const std::vector<std::u16string_view> &names) {
    for (const std::u16string_view name : names) {
        add(name);
    }
}

// A name given twice is one name twice in its group, which the members read
// once.
void FolderPieces::add(std::u16string_view name) {
    const std::optional<PieceName> piece = PieceName::parse(name);
    if (!piece) {
        return;
    }
    // memcmp: char16_t's traits compare unit by unit.
    auto same = [](std::u16string_view a, std::u16string_view b) {
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
    };
    if (last_ == nullptr || !same(piece->prefix, lastKey_.first) ||
        !same(piece->suffix, lastKey_.second)) {
        lastKey_ = {piece->prefix, piece->suffix};
        last_ = &groups_[lastKey_];
        lastZeroWidth_ = 0;
    }
    last_->entries.push_back({name, piece->digits});
    if (piece->hasLeadingZero() && piece->width() != lastZeroWidth_) {
        last_->zeroWidths.insert(piece->width());
        lastZeroWidth_ = piece->width();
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

template <typename Visit>
void FolderPieces::forEachMember(const PieceName &piece, Visit visit) const {
    const Group *group = groupOf(piece);
    if (group == nullptr) {
        return;
    }
    const std::size_t fixedWidth = setWidth(piece);
    for (const Entry &entry : group->entries) {
        const bool belongs = fixedWidth != 0 ? entry.digits.size() == fixedWidth
                                             : !PieceName{{}, entry.digits, {}}.hasLeadingZero() &&
                                                   !group->zeroWidths.contains(entry.digits.size());
        if (belongs) {
            visit(entry);
        }
    }
}

namespace {

// The numbers order by their values, and one number's names as texts.
void SortDistinct(std::vector<FolderPieces::Member> &members) {
    using Member = FolderPieces::Member;
    std::sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
        const int order = a.number.compare(b.number);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    members.erase(std::unique(members.begin(), members.end(),
                              [](const Member &a, const Member &b) { return a.name == b.name; }),
                  members.end());
}

} // namespace

std::vector<FolderPieces::Member> FolderPieces::membersOf(const PieceName &piece) const {
    std::vector<Member> members;
    if (const Group *group = groupOf(piece)) {
        members.reserve(group->entries.size());
    }
    forEachMember(piece, [&members](const Entry &entry) {
        members.push_back({PieceNumber(entry.digits), entry.name});
    });
    SortDistinct(members);
    return members;
}

PieceNumber FolderPieces::highestOf(const PieceName &piece) const {
    PieceNumber highest(piece.digits);
    forEachMember(piece, [&highest](const Entry &entry) {
        const PieceNumber number(entry.digits);
        if (number.compare(highest) > 0) {
            highest = number;
        }
    });
    return highest;
}

PieceSet FolderPieces::setOf(const PieceName &piece) const {
    PieceSet set{std::u16string(piece.prefix), std::u16string(piece.suffix), setWidth(piece), {}};
    // The piece belongs to its own set, whether or not the names held it.
    const std::u16string own = piece.withDigits(piece.digits);
    std::vector<Member> members = membersOf(piece);
    members.push_back({PieceNumber(piece.digits), own});
    SortDistinct(members);
    set.names.reserve(members.size());
    for (const Member &member : members) {
        set.names.emplace_back(member.name);
    }
    return set;
}
