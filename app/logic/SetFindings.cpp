#include "logic/SetFindings.h"

#include "logic/FolderPieces.h"
#include "logic/NumberOrder.h"
#include "logic/PieceName.h"
#include "logic/PiecePath.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <tuple>

namespace SetFindings {
namespace {

// A listed piece: its place in the list, its name and its number.
struct Listed {
    std::size_t position;
    std::u16string name;
    // Without leading zeros; "0" for zero.
    std::u16string number;
};

std::u16string NumberOf(std::u16string_view digits) {
    const std::size_t zeros = digits.find_first_not_of(u'0');
    return zeros == std::u16string_view::npos ? u"0" : std::u16string(digits.substr(zeros));
}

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

int Compare(const std::u16string &a, const std::u16string &b) {
    return NumberOrder::compareNumbers(a, b);
}

SetFinding HoleFinding(const std::u16string &first, const std::u16string &last,
                       const std::u16string &below, const std::u16string &above) {
    std::u16string text =
        first == last ? first + u" is missing" : first + u" to " + last + u" are missing";
    return {SetFinding::Kind::Hole, text + u" between " + below + u" and " + above + u"."};
}

// Between each two listed numbers that follow each other: every number of a
// split tool's set, and the pieces that the folder holds of any other set,
// told as runs of numbers that follow each other.
void FindHoles(const PieceSet &set, const std::vector<Listed> &byNumber,
               std::vector<SetFinding> &findings) {
    auto member = set.names.begin();
    for (std::size_t k = 1; k < byNumber.size(); ++k) {
        const Listed &below = byNumber[k - 1];
        const Listed &above = byNumber[k];
        const std::u16string firstMissing = Incremented(below.number);
        if (Compare(firstMissing, above.number) >= 0) {
            continue;
        }
        if (set.isSplitToolForm()) {
            findings.push_back(HoleFinding(set.nameOf(firstMissing),
                                           set.nameOf(Decremented(above.number)), below.name,
                                           above.name));
            continue;
        }
        auto numberOf = [&set](const std::u16string &name) { return NumberOf(set.digitsOf(name)); };
        while (member != set.names.end() && Compare(numberOf(*member), below.number) <= 0) {
            ++member;
        }
        while (member != set.names.end() && Compare(numberOf(*member), above.number) < 0) {
            const std::u16string &first = *member;
            std::u16string next = Incremented(numberOf(first));
            auto last = member;
            for (++member; member != set.names.end() && numberOf(*member) == next &&
                           Compare(next, above.number) < 0;
                 ++member) {
                last = member;
                next = Incremented(std::move(next));
            }
            findings.push_back(HoleFinding(first, *last, below.name, above.name));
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
void FindShortPiece(const PieceSet &set, const std::vector<Listed> &byNumber,
                    const std::vector<std::optional<std::uint64_t>> &sizes,
                    std::vector<SetFinding> &findings) {
    const std::u16string lastNumber = NumberOf(set.digitsOf(set.names.back()));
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
        if (*size < *first && byNumber[k].number != lastNumber) {
            findings.push_back({SetFinding::Kind::ShortPiece,
                                byNumber[k].name + u" holds " + DecimalText(*size) +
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
        const int order = Compare(inListOrder[k - 1].number, inListOrder[k].number);
        ascending += order < 0 ? 1 : 0;
        descending += order > 0 ? 1 : 0;
    }
    if (ascending == 0 || descending == 0) {
        return;
    }
    const int against = ascending >= descending ? 1 : -1;
    for (std::size_t k = 1; k < inListOrder.size(); ++k) {
        if (Compare(inListOrder[k - 1].number, inListOrder[k].number) == against) {
            findings.push_back({SetFinding::Kind::OutOfOrder,
                                inListOrder[k - 1].name + u" comes before " + inListOrder[k].name +
                                    u": \"Sort by Number\" puts them in order."});
            return;
        }
    }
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
        const std::optional<PiecePath> split = PiecePath::of(path);
        if (split && PieceName::parse(split->name) &&
            std::find(folders.begin(), folders.end(), split->folder) == folders.end()) {
            folders.push_back(split->folder);
        }
    }
    return folders;
}

std::vector<SetFinding> find(const std::vector<std::u16string> &paths,
                             const std::vector<std::optional<std::uint64_t>> &sizes,
                             const Listings &listings) {
    // Each listed piece's folder and name, and each folder's names.
    std::vector<std::optional<PiecePath>> split(paths.size());
    std::map<std::u16string, std::vector<std::u16string>> namesByFolder;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        split[i] = PiecePath::of(paths[i]);
        if (!split[i] || !PieceName::parse(split[i]->name)) {
            split[i].reset();
            continue;
        }
        auto [names, added] = namesByFolder.try_emplace(split[i]->folder);
        if (added) {
            if (const auto listing = listings.find(split[i]->folder); listing != listings.end()) {
                names->second = listing->second;
            }
        }
        names->second.push_back(split[i]->name);
    }
    std::map<std::u16string, std::unique_ptr<FolderPieces>> folders;
    for (auto &[folder, names] : namesByFolder) {
        folders.emplace(folder, std::make_unique<FolderPieces>(std::move(names)));
    }

    // The listed pieces of each set, the sets in the order of their first.
    using SetKey =
        std::tuple<std::u16string_view, std::u16string_view, std::u16string_view, std::size_t>;
    std::map<SetKey, std::size_t> setIndex;
    std::vector<ListedSet> sets;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!split[i]) {
            continue;
        }
        const FolderPieces &folder = *folders.at(split[i]->folder);
        const PieceName piece = *PieceName::parse(split[i]->name);
        const SetKey key{split[i]->folder, piece.prefix, piece.suffix, folder.setWidth(piece)};
        const auto [found, added] = setIndex.try_emplace(key, sets.size());
        if (added) {
            sets.push_back({&folder, piece, {}});
        }
        sets[found->second].listed.push_back({i, split[i]->name, NumberOf(piece.digits)});
    }

    std::vector<SetFinding> findings;
    for (const ListedSet &listedSet : sets) {
        if (listedSet.listed.size() < 2) {
            continue;
        }
        const PieceSet set = listedSet.folder->setOf(listedSet.piece);
        std::vector<Listed> byNumber = listedSet.listed;
        std::stable_sort(byNumber.begin(), byNumber.end(), [](const Listed &a, const Listed &b) {
            return Compare(a.number, b.number) < 0;
        });
        std::vector<Listed> distinct = byNumber;
        distinct.erase(
            std::unique(distinct.begin(), distinct.end(),
                        [](const Listed &a, const Listed &b) { return a.number == b.number; }),
            distinct.end());
        FindHoles(set, distinct, findings);
        FindShortPiece(set, byNumber, sizes, findings);
        FindOrder(listedSet.listed, findings);
    }
    return findings;
}

} // namespace SetFindings
