// What the merge asks of its files in one pass before it opens anything:
// each path's identities and the entries of the folders whose sets it
// checks.
#pragma once

#include "logic/FileIdentities.h"

#include <optional>
#include <string>
#include <vector>

struct FilesAndListings {
    // One for each path; none for a path that cannot be examined.
    std::vector<std::optional<FileIdentities>> identities;
    // One for each folder, in the order asked.
    std::vector<std::vector<std::u16string>> listings;
};
