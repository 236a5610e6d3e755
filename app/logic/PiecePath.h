// A list item's path as the folder that lists it and the name it has
// there, split as the output's proposal splits it.
#pragma once

#include <optional>
#include <string>

struct PiecePath {
    // With its closing separator: the folder's path as the platform takes it.
    std::u16string folder;
    std::u16string name;

    // Nothing for a path that names no file in a folder.
    static std::optional<PiecePath> of(const std::u16string &path);
};
