// The numbered names of one folder, grouped by what stands around their
// numbers, so that the sets of many pieces are found from one reading of
// the folder.
#pragma once

#include "logic/PieceName.h"
#include "logic/PieceNumber.h"
#include "logic/PieceSet.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FolderPieces {
public:
    // The names of the folder's entries, and of the listed files in it that
    // the listing may lack; a name may come twice.
    explicit FolderPieces(std::vector<std::u16string> names);
    // The same, of texts that the caller keeps for as long as this lives,
    // given at once or one by one.
    explicit FolderPieces(const std::vector<std::u16string_view> &names);
    FolderPieces() = default;
    void add(std::u16string_view name);
    FolderPieces(const FolderPieces &) = delete;
    FolderPieces &operator=(const FolderPieces &) = delete;

    // The fixed width of the piece's set; 0 for a set of any width.
    std::size_t setWidth(const PieceName &piece) const;
    // The piece's set among the names, in number order.
    PieceSet setOf(const PieceName &piece) const;

    // A member of the piece's set among the names, which it views.
    struct Member {
        PieceNumber number;
        std::u16string_view name;
    };
    // The members among the names, in number order, each once.
    std::vector<Member> membersOf(const PieceName &piece) const;
    // The number of the member that writes the highest; the piece's own
    // where none does.
    PieceNumber highestOf(const PieceName &piece) const;

private:
    struct Entry {
        std::u16string_view name;
        std::u16string_view digits;
    };
    struct Group {
        std::vector<Entry> entries;
        // The widths at which a name of the group writes a leading zero.
        std::set<std::size_t> zeroWidths;
    };
    using Key = std::pair<std::u16string_view, std::u16string_view>;

    const Group *groupOf(const PieceName &piece) const;
    // Calls visit(entry) for each of the group's names that belong to the
    // piece's set.
    template <typename Visit> void forEachMember(const PieceName &piece, Visit visit) const;

    std::vector<std::u16string> owned_;
    std::map<Key, Group> groups_;
    // Names of one group mostly follow each other: the last one's group,
    // and the last leading-zero width it was given.
    Group *last_ = nullptr;
    Key lastKey_;
    std::size_t lastZeroWidth_ = 0;
};
