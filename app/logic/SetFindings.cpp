#include "logic/SetFindings.h"

#include "logic/FolderPieces.h"
#include "logic/PieceName.h"
#include "logic/PieceNumber.h"
#include "logic/PiecePath.h"
#include "logic/PieceSet.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>

namespace SetFindings {
namespace {

// A listed piece: its place in the list, its name (a view of its path) and
// its number.
struct Listed {
    std::size_t position;
    std::u16string_view name;
    PieceNumber number;
};

std::u16string Incremented(std::u16string number) {
    std::size_t i = number.size();
    while (i > 0 && number[i - 1] == u'9') {
        number[--i] = u'0';
    }
    if (i == 0) {
        number.insert(number.begin(), u'1');
    } else {
        ++number[i - 1];
    }
    return number;
}

// Of a number above 0.
std::u16string Decremented(std::u16string number) {
    std::size_t i = number.size();
    while (number[i - 1] == u'0') {
        number[--i] = u'9';
    }
    --number[i - 1];
    return number.size() > 1 && number.front() == u'0' ? number.substr(1) : number;
}

// "0" for zero, as PieceSet::nameOf takes numbers.
std::u16string TextOf(const PieceNumber &number) {
    return number.digits().empty() ? u"0" : std::u16string(number.digits());
}

SetFinding HoleFinding(std::u16string_view first, std::u16string_view last,
                       std::u16string_view below, std::u16string_view above) {
    std::u16string text =
        first == last ? std::u16string(first) + u" is missing"
                      : std::u16string(first) + u" to " + std::u16string(last) + u" are missing";
    return {SetFinding::Kind::Hole,
            text + u" between " + std::u16string(below) + u" and " + std::u16string(above) + u"."};
}

// Between each two listed numbers that follow each other: every number of a
// split tool's set, and the pieces that the folder holds of any other set,
// told as runs of numbers that follow each other. The folder's members are
// sorted only once a gap is met.
void FindHoles(const FolderPieces &folder, const PieceName &piece, const PieceSet &set,
               const std::vector<Listed> &byNumber, std::vector<SetFinding> &findings) {
    std::vector<FolderPieces::Member> members;
    bool membersRead = false;
    std::size_t member = 0;
    for (std::size_t k = 1; k < byNumber.size(); ++k) {
        const Listed &below = byNumber[k - 1];
        const Listed &above = byNumber[k];
        if (below.number.isFollowedBy(above.number)) {
            continue;
        }
        if (set.isSplitToolForm()) {
            findings.push_back(HoleFinding(set.nameOf(Incremented(TextOf(below.number))),
                                           set.nameOf(Decremented(TextOf(above.number))),
                                           below.name, above.name));
            continue;
        }
        if (!membersRead) {
            members = folder.membersOf(piece);
            membersRead = true;
        }
        while (member < members.size() && members[member].number.compare(below.number) <= 0) {
            ++member;
        }
        while (member < members.size() && members[member].number.compare(above.number) < 0) {
            const std::size_t first = member;
            std::size_t last = member;
            for (++member; member < members.size() &&
                           members[last].number.isFollowedBy(members[member].number) &&
                           members[member].number.compare(above.number) < 0;
                 ++member) {
                last = member;
            }
            findings.push_back(
                HoleFinding(members[first].name, members[last].name, below.name, above.name));
        }
    }
}

std::u16string DecimalText(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// Split tools make every piece but the last of one size: a piece other than
// the set's last that is shorter than the pieces before it, where those all
// have one size, may have been cut short.
void FindShortPiece(const FolderPieces &folder, const PieceName &piece,
                    const std::vector<Listed> &byNumber,
                    const std::vector<std::optional<std::uint64_t>> &sizes,
                    std::vector<SetFinding> &findings) {
    const std::optional<std::uint64_t> first = sizes[byNumber.front().position];
    if (!first) {
        return;
    }
    for (std::size_t k = 1; k < byNumber.size(); ++k) {
        const std::optional<std::uint64_t> size = sizes[byNumber[k].position];
        if (!size) {
            return;
        }
        if (*size == *first) {
            continue;
        }
        if (*size < *first && !(byNumber[k].number == folder.highestOf(piece))) {
            findings.push_back({SetFinding::Kind::ShortPiece,
                                std::u16string(byNumber[k].name) + u" holds " + DecimalText(*size) +
                                    u" bytes, fewer than the " + DecimalText(*first) +
                                    u" of each piece before it."});
        }
        return;
    }
}

// The direction that more of the neighbouring pairs take is the one meant;
// the first pair against it is named.
void FindOrder(const std::vector<Listed> &inListOrder, std::vector<SetFinding> &findings) {
    std::size_t ascending = 0;
    std::size_t descending = 0;
    for (std::size_t k = 1; k < inListOrder.size(); ++k) {
        const int order = inListOrder[k - 1].number.compare(inListOrder[k].number);
        ascending += order < 0 ? 1 : 0;
        descending += order > 0 ? 1 : 0;
    }
    if (ascending == 0 || descending == 0) {
        return;
    }
    const int against = ascending >= descending ? 1 : -1;
    for (std::size_t k = 1; k < inListOrder.size(); ++k) {
        const int order = inListOrder[k - 1].number.compare(inListOrder[k].number);
        if ((order > 0 ? 1 : (order < 0 ? -1 : 0)) == against) {
            findings.push_back({SetFinding::Kind::OutOfOrder,
                                std::u16string(inListOrder[k - 1].name) + u" comes before " +
                                    std::u16string(inListOrder[k].name) +
                                    u": \"Sort by Number\" puts them in order."});
            return;
        }
    }
}

// memcmp, not ==: char16_t's traits compare unit by unit, which the long
// folder paths of tens of thousands of pieces show.
bool Same(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// A listed piece as views of its path.
struct ListedPiece {
    std::u16string_view folder;
    std::u16string_view name;
    PieceName piece;
};

std::optional<ListedPiece> ListedPieceOf(std::u16string_view path) {
    const std::optional<PiecePath::View> split = PiecePath::viewOf(path);
    if (!split) {
        return std::nullopt;
    }
    const std::optional<PieceName> piece = PieceName::parse(split->name);
    if (!piece) {
        return std::nullopt;
    }
    return ListedPiece{split->folder, split->name, *piece};
}

// One set's listed pieces, in list order, and the set.
struct ListedSet {
    const FolderPieces *folder;
    PieceName piece;
    std::vector<Listed> listed;
};

} // namespace

std::vector<std::u16string> foldersToList(const std::vector<std::u16string> &paths) {
    std::vector<std::u16string> folders;
    for (const std::u16string &path : paths) {
        const std::optional<ListedPiece> listed = ListedPieceOf(path);
        if (listed && (folders.empty() || folders.back() != listed->folder) &&
            std::find(folders.begin(), folders.end(), listed->folder) == folders.end()) {
            folders.emplace_back(listed->folder);
        }
    }
    return folders;
}

// A set lies in one group of names that differ only in their digits, and
// a listing only splits such a group's sets further: a folder none of whose
// groups holds two listed pieces has no set that could ask.
std::vector<std::u16string> foldersThatMayAsk(const std::vector<std::u16string> &paths) {
    // Each folder in the order of foldersToList, and whether it may ask.
    std::vector<std::pair<std::u16string_view, bool>> folders;
    using GroupKey = std::tuple<std::u16string_view, std::u16string_view, std::u16string_view>;
    std::map<GroupKey, std::size_t> groups;
    GroupKey lastKey;
    std::size_t lastFolder = 0;
    for (const std::u16string &path : paths) {
        const std::optional<ListedPiece> listed = ListedPieceOf(path);
        if (!listed) {
            continue;
        }
        const GroupKey key{listed->folder, listed->piece.prefix, listed->piece.suffix};
        if (!folders.empty() && Same(listed->folder, std::get<0>(lastKey)) &&
            Same(listed->piece.prefix, std::get<1>(lastKey)) &&
            Same(listed->piece.suffix, std::get<2>(lastKey))) {
            folders[lastFolder].second = true;
            continue;
        }
        lastKey = key;
        auto folder = std::find_if(folders.begin(), folders.end(), [&](const auto &known) {
            return Same(known.first, listed->folder);
        });
        if (folder == folders.end()) {
            folders.emplace_back(listed->folder, false);
            folder = folders.end() - 1;
        }
        lastFolder = static_cast<std::size_t>(folder - folders.begin());
        const auto [group, added] = groups.try_emplace(key, lastFolder);
        if (!added) {
            folder->second = true;
        }
    }
    std::vector<std::u16string> mayAsk;
    for (const auto &[folder, asks] : folders) {
        if (asks) {
            mayAsk.emplace_back(folder);
        }
    }
    return mayAsk;
}

std::vector<SetFinding> find(const std::vector<std::u16string> &paths,
                             const std::vector<std::optional<std::uint64_t>> &sizes,
                             const Listings &listings) {
    // Each listed piece's folder and name, and each folder's names: the
    // listing's, then the listed ones, all views of texts kept meanwhile.
    std::vector<std::optional<ListedPiece>> split(paths.size());
    std::vector<const FolderPieces *> folderOf(paths.size(), nullptr);
    std::map<std::u16string_view, FolderPieces> folders;
    FolderPieces *lastFolder = nullptr;
    std::u16string_view lastFolderPath;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        split[i] = ListedPieceOf(paths[i]);
        if (!split[i]) {
            continue;
        }
        if (lastFolder == nullptr || !Same(split[i]->folder, lastFolderPath)) {
            auto [folder, added] = folders.try_emplace(split[i]->folder);
            if (added) {
                const auto listing = listings.find(std::u16string(split[i]->folder));
                if (listing != listings.end()) {
                    for (const std::u16string &name : listing->second) {
                        folder->second.add(name);
                    }
                }
            }
            lastFolder = &folder->second;
            lastFolderPath = split[i]->folder;
        }
        lastFolder->add(split[i]->name);
        folderOf[i] = lastFolder;
    }

    // The listed pieces of each set, the sets in the order of their first.
    using SetKey =
        std::tuple<std::u16string_view, std::u16string_view, std::u16string_view, std::size_t>;
    std::map<SetKey, std::size_t> setIndex;
    std::vector<ListedSet> sets;
    SetKey lastKey;
    std::size_t lastSet = 0;
    std::size_t lastWidth = 0;
    bool lastLeadingZero = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!split[i]) {
            continue;
        }
        const FolderPieces &folder = *folderOf[i];
        const PieceName &piece = split[i]->piece;
        // Pieces of one width after one of the same group are of its set.
        const bool asBefore =
            !sets.empty() && Same(std::get<0>(lastKey), split[i]->folder) &&
            Same(std::get<1>(lastKey), piece.prefix) && Same(std::get<2>(lastKey), piece.suffix) &&
            lastWidth == piece.width() && lastLeadingZero == piece.hasLeadingZero();
        if (!asBefore) {
            const SetKey key{split[i]->folder, piece.prefix, piece.suffix, folder.setWidth(piece)};
            const auto [found, added] = setIndex.try_emplace(key, sets.size());
            if (added) {
                sets.push_back({&folder, piece, {}});
            }
            lastKey = key;
            lastSet = found->second;
            lastWidth = piece.width();
            lastLeadingZero = piece.hasLeadingZero();
        }
        sets[lastSet].listed.push_back({i, split[i]->name, PieceNumber(piece.digits)});
    }

    std::vector<SetFinding> findings;
    const auto byValue = [](const Listed &a, const Listed &b) {
        return a.number.compare(b.number) < 0;
    };
    const auto sameNumber = [](const Listed &a, const Listed &b) { return a.number == b.number; };
    for (const ListedSet &listedSet : sets) {
        if (listedSet.listed.size() < 2) {
            continue;
        }
        const FolderPieces &folder = *listedSet.folder;
        const PieceSet set{std::u16string(listedSet.piece.prefix),
                           std::u16string(listedSet.piece.suffix),
                           folder.setWidth(listedSet.piece),
                           {}};
        // Mostly in order already: then the list's order is the numbers'.
        std::vector<Listed> sorted;
        if (!std::is_sorted(listedSet.listed.begin(), listedSet.listed.end(), byValue)) {
            sorted = listedSet.listed;
            std::stable_sort(sorted.begin(), sorted.end(), byValue);
        }
        const std::vector<Listed> &byNumber = sorted.empty() ? listedSet.listed : sorted;
        if (std::adjacent_find(byNumber.begin(), byNumber.end(), sameNumber) == byNumber.end()) {
            FindHoles(folder, listedSet.piece, set, byNumber, findings);
        } else {
            std::vector<Listed> distinct = byNumber;
            distinct.erase(std::unique(distinct.begin(), distinct.end(), sameNumber),
                           distinct.end());
            FindHoles(folder, listedSet.piece, set, distinct, findings);
        }
        FindShortPiece(folder, listedSet.piece, byNumber, sizes, findings);
        FindOrder(listedSet.listed, findings);
    }
    return findings;
}

} // namespace SetFindings
