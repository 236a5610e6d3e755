// A list item's path as the folder that lists it and the name it has
// there, split as the output's proposal splits it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct PiecePath {
    // With its closing separator: the folder's path as the platform takes it.
    std::u16string folder;
    std::u16string name;

    // The same split as parts of the path itself, for the many paths of a
    // list: no copy is made.
    struct View {
        std::u16string_view folder;
        std::u16string_view name;
    };

    // Nothing for a path that names no file in a folder.
    static std::optional<PiecePath> of(const std::u16string &path);
    static std::optional<View> viewOf(std::u16string_view path);
};
