/*
 * Turns a folder's entries into UTF-16 names: the folder's bytes are read in parts, each part is
 * decoded on its own thread, and the results are joined in part order.
 */
#include "filesystem/FolderListingBatch.h"

#include "filesystem/FolderListing.h"
#include "pathtext/PathCodec.h"

#include <iterator>

std::vector<std::u16string> FolderListingBatch::read(const std::u16string &folder) {
    std::optional<std::vector<FolderListing::Part>> parts =
        FolderListing::read(PathCodec::encode(folder));
    if (!parts) {
        return {};
    }
    // Each part's names decoded on a thread of its own, then put together.
    std::vector<std::vector<std::u16string>> decoded(parts->size());
    // Each call fills only decoded[k], and the outer vector already has its full size, so the
    // threads need no lock. The code below needs every call finished on return.
    FolderListing::forEachPart(parts->size(), [&](std::size_t k) {
        const FolderListing::Part &part = (*parts)[k];
        decoded[k].reserve(part.size());
        for (std::size_t i = 0; i < part.size(); ++i) {
            decoded[k].push_back(PathCodec::decodeToUtf16(part.name(i)));
        }
    });
    if (decoded.size() == 1) {
        return std::move(decoded.front());
    }
    std::size_t count = 0;
    for (const std::vector<std::u16string> &names : decoded) {
        count += names.size();
    }
    std::vector<std::u16string> names;
    names.reserve(count);
    for (std::vector<std::u16string> &part : decoded) {
        std::move(part.begin(), part.end(), std::back_inserter(names));
    }
    return names;
}
