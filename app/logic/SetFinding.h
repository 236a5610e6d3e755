// Something about a set of pieces in the list that the merge asks about
// before it opens anything.
#pragma once

#include <string>

struct SetFinding {
    enum class Kind {
        // Numbers between the set's first and last listed piece that the list
        // lacks.
        Hole,
        // A piece shorter than the pieces before it, which all have one size.
        ShortPiece,
        // The set's pieces in neither ascending nor descending number order.
        OutOfOrder,
    };

    Kind kind;
    // What the question says of it.
    std::u16string text;

    friend bool operator==(const SetFinding &, const SetFinding &) = default;
};
