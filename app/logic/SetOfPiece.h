// The set that a list item's piece belongs to, as the paths of its files:
// what "Add the Other Pieces" adds to the list, and how it then puts the
// set together.
#pragma once

#include "logic/PieceSet.h"

#include <optional>
#include <string>
#include <vector>

class SetOfPiece {
public:
    // folderEntries: the names of the entries of the piece's folder, which
    // the listed files in that folder complete where it could not be read.
    // Nothing when the path names no piece.
    static std::optional<SetOfPiece> of(const std::u16string &path,
                                        std::vector<std::u16string> folderEntries,
                                        const std::vector<std::u16string> &listed);

    // The folder's path, as the platform lists it.
    static std::optional<std::u16string> folderOf(const std::u16string &path);

    bool holds(const std::u16string &path) const;
    // The set's files that none of the texts names, in number order.
    std::vector<std::u16string> pathsLackedBy(const std::vector<std::u16string> &texts) const;
    // The texts of the set's files moved to stand together, in number order,
    // where the first of them stood; the other texts keep their order.
    void gather(std::vector<std::u16string> &texts) const;

private:
    SetOfPiece(std::u16string folder, PieceSet set);

    std::u16string folder_;
    PieceSet set_;
};
