// The numbered names of one folder, grouped by what stands around their
// numbers, so that the sets of many pieces are found from one reading of
// the folder.
#pragma once

#include "logic/PieceName.h"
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
    FolderPieces(const FolderPieces &) = delete;
    FolderPieces &operator=(const FolderPieces &) = delete;

    // The fixed width of the piece's set; 0 for a set of any width.
    std::size_t setWidth(const PieceName &piece) const;
    // The piece's set among the names, in number order.
    PieceSet setOf(const PieceName &piece) const;

private:
    struct Group {
        std::vector<std::size_t> names;
        // The widths at which a name of the group writes a leading zero.
        std::set<std::size_t> zeroWidths;
    };
    using Key = std::pair<std::u16string_view, std::u16string_view>;

    const Group *groupOf(const PieceName &piece) const;

    std::vector<std::u16string> names_;
    std::map<Key, Group> groups_;
};
