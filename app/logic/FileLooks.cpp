/*
 * Decides whether two non-empty files may be one, answering yes unless size, modification time or
 * readable ends tell them apart.
 */
#include "logic/FileLooks.h"

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

} // namespace

bool FileLooks::mayBeTheSameAs(const FileLooks &other) const {
    const std::int64_t apart =
        modified > other.modified ? modified - other.modified : other.modified - modified;
    // Times 999,999,999 ns apart still agree; a full second does not.
    if (size == 0 || size != other.size || apart >= kSecond) {
        return false;
    }
    // A missing reader counts as unreadable ends.
    const std::optional<std::string> ends = readEnds ? readEnds() : std::nullopt;
    const std::optional<std::string> otherEnds = other.readEnds ? other.readEnds() : std::nullopt;
    // Ends that cannot be read cannot tell two files apart.
    return !ends || !otherEnds || *ends == *otherEnds;
}
