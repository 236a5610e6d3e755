#include "filesystem/DirectoryProbe.h"

#include "pathtext/PathCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sched.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// File systems whose folder sizes do not count their entries, by statfs's
// f_type: stacked, userspace and network file systems.
bool folderSizeSaysNothing(const QByteArray &folder) {
    struct statfs fs;
    if (::statfs(folder.constData(), &fs) != 0) {
        return true;
    }
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x794c7630: // overlay
    case 0x61756673: // aufs
    case 0x65735546: // FUSE (also virtiofs, sshfs, ntfs-3g)
    case 0x6969:     // NFS
    case 0xff534d42: // CIFS
    case 0xfe534d42: // SMB2
    case 0x517b:     // SMB
    case 0x564c:     // NCP
    case 0x00c36400: // Ceph
    case 0x01021997: // 9p
    case 0x5346414f: // AFS
    case 0x6b414653: // kAFS
    case 0x73757245: // Coda
    case 0x0bd00bd0: // Lustre
    case 0x20030528: // OrangeFS
    case 0x786f4256: // VirtualBox shared folders
    case 0xf15f:     // eCryptfs
        return true;
    default:
        return false;
    }
}

DirectoryTest statTest(const QByteArray &path) {
    // No name holds a NUL byte; stat would see only the text before it.
    if (std::memchr(path.constData(), '\0', static_cast<std::size_t>(path.size())) != nullptr) {
        return DirectoryTest::DoesNotExist;
    }
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        return S_ISDIR(st.st_mode) ? DirectoryTest::Directory : DirectoryTest::NotADirectory;
    }
    switch (errno) {
    case ENOENT:
    case ENOTDIR:
        return DirectoryTest::DoesNotExist;
    case EACCES:
        return DirectoryTest::CannotBeRead;
    default:
        return DirectoryTest::CannotBeExamined;
    }
}

// Whether units holds a slash, four units at a time: expect() looks at the
// name of every path of a drop. A lane of x is zero only where the unit is
// a slash, and the test marks some lane exactly when one is zero.
bool holdsSlash(const char16_t *units, std::size_t count) {
    constexpr std::uint64_t kLanes = 0x0001000100010001ULL;
    constexpr std::uint64_t kHighBits = 0x8000800080008000ULL;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint64_t four;
        std::memcpy(&four, units + i, sizeof four);
        const std::uint64_t x = four ^ (kLanes * u'/');
        if (((x - kLanes) & ~x & kHighBits) != 0) {
            return true;
        }
    }
    for (; i < count; ++i) {
        if (units[i] == u'/') {
            return true;
        }
    }
    return false;
}

std::size_t hashOf(QByteArrayView name) {
    return std::hash<std::string_view>()(
        std::string_view(name.data(), static_cast<std::size_t>(name.size())));
}

} // namespace

DirectoryTest DirectoryProbe::directoryTest(const QByteArray &path) {
    // memrchr: quicker than QByteArray's own backward search, which shows in
    // a drop of thousands of paths.
    const auto *last = static_cast<const char *>(
        ::memrchr(path.constData(), '/', static_cast<std::size_t>(path.size())));
    const qsizetype slash = last == nullptr ? -1 : last - path.constData();
    if (slash < 0 || slash == path.size() - 1) {
        return statTest(path);
    }
    const QByteArrayView folder =
        slash == 0 ? QByteArrayView("/") : QByteArrayView(path).first(slash);
    if (folder != folder_) {
        enterFolder(folder);
    }
    if (!listed_ && !(listingPays() && readListing())) {
        return statTest(path);
    }
    switch (typeOf(QByteArrayView(path).sliced(slash + 1))) {
    case DT_DIR:
        return DirectoryTest::Directory;
    case DT_LNK:
    case DT_UNKNOWN:
        return statTest(path);
    default:
        return DirectoryTest::NotADirectory;
    }
}

DirectoryProbe::Listed DirectoryProbe::listedTest(QByteArrayView path,
                                                  DirectoryTest &answer) const {
    const auto *last = static_cast<const char *>(
        ::memrchr(path.data(), '/', static_cast<std::size_t>(path.size())));
    const qsizetype slash = last == nullptr ? -1 : last - path.data();
    if (!listed_ || slash < 0 || slash == path.size() - 1 ||
        (slash == 0 ? QByteArrayView("/") : path.first(slash)) != folder_) {
        return Listed::Elsewhere;
    }
    switch (typeOf(path.sliced(slash + 1))) {
    case DT_DIR:
        answer = DirectoryTest::Directory;
        return Listed::Answered;
    case DT_LNK:
    case DT_UNKNOWN:
        return Listed::Unlisted;
    default:
        answer = DirectoryTest::NotADirectory;
        return Listed::Answered;
    }
}

void DirectoryProbe::expect(std::span<const std::u16string> paths) {
    forget();
    // The rows as directoryTest() will meet them: by the text before the last
    // slash, which is the folder's bytes before their last slash. Paths that
    // it hands to stat alone (no slash, or one at the end) leave a row as it
    // is. `before` is that text for the current row, empty for the root.
    std::u16string_view before;
    for (const std::u16string &path : paths) {
        const std::u16string_view view(path);
        const std::size_t at = before.size();
        // memcmp, not starts_with: char16_t's traits compare unit by unit,
        // which a drop of thousands of paths in one folder shows.
        if (!expected_.empty() && view.size() > at + 1 && view[at] == u'/' &&
            std::memcmp(view.data(), before.data(), at * sizeof(char16_t)) == 0 &&
            !holdsSlash(view.data() + at + 1, view.size() - at - 1)) {
            ++expected_.back().paths;
            continue;
        }
        const std::size_t slash = view.rfind(u'/');
        if (slash == std::u16string_view::npos || slash + 1 == view.size()) {
            continue;
        }
        before = view.substr(0, slash);
        const QByteArray folder =
            slash == 0 ? QByteArray("/")
                       : PathCodec::encode(
                             QStringView(before.data(), static_cast<qsizetype>(before.size())));
        expected_.push_back(ExpectedRow{folder, 1});
    }
}

void DirectoryProbe::forget() {
    leaveFolder();
    expected_.clear();
    nextExpected_ = 0;
}

void DirectoryProbe::leaveFolder() {
    folder_.clear();
    asked_ = 0;
    expectedInRow_ = 0;
    worthListing_ = 0;
    listed_ = false;
    names_.clear();
    slots_.clear();
}

// Asked about another folder than the next row it was told of, the probe
// stops following what it was told.
void DirectoryProbe::enterFolder(QByteArrayView folder) {
    leaveFolder();
    folder_ = folder.toByteArray();
    if (nextExpected_ < expected_.size() && expected_[nextExpected_].folder == folder_) {
        expectedInRow_ = expected_[nextExpected_++].paths;
    } else {
        expected_.clear();
        nextExpected_ = 0;
    }
}

bool DirectoryProbe::listingPays() {
    ++asked_;
    const qint64 inRow = std::max(asked_, expectedInRow_);
    if (worthListing_ < 0 || inRow < kPathsWorthAListing) {
        return false;
    }
    if (worthListing_ == 0) {
        worthListing_ = inRow < kPathsWorthAnUnsizedListing && folderSizeSaysNothing(folder_)
                            ? kPathsWorthAnUnsizedListing
                            : worthListingBySize();
        if (worthListing_ < 0) {
            return false;
        }
    }
    return inRow >= worthListing_;
}

// A folder's size grows with its entries on every common local file system,
// though by how much per entry differs.
qint64 DirectoryProbe::worthListingBySize() const {
    struct stat st;
    if (::stat(folder_.constData(), &st) != 0) {
        return -1;
    }
    return std::max<qint64>(kPathsWorthAListing, st.st_size / kFolderBytesPerPath);
}

namespace {

// The entries of one range of a folder's positions.
struct ListingPart {
    struct Entry {
        std::size_t hash;
        std::uint32_t offset;
        std::uint16_t length;
        unsigned char type;
    };
    QByteArray names;
    std::vector<Entry> entries;
};

// Reads the entries at positions from `from` on, up to the first whose
// position reaches `to` (none for the last part). A read that fails ends
// the part: the names it lacks cost a stat each, as they would unlisted.
void readPart(int fd, off_t from, off_t to, bool last, ListingPart &part) {
    if (from != 0 && ::lseek(fd, from, SEEK_SET) != from) {
        return;
    }
    alignas(dirent64) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            const std::size_t length = std::char_traits<char>::length(entry->d_name);
            const QByteArrayView name(entry->d_name, static_cast<qsizetype>(length));
            part.entries.push_back({hashOf(name), static_cast<std::uint32_t>(part.names.size()),
                                    static_cast<std::uint16_t>(length), entry->d_type});
            part.names.append(name);
            // d_off is where the next entry lies.
            if (!last && entry->d_off >= to) {
                return;
            }
        }
    }
}

// How many parts a folder's listing is read in. An indexed ext4 folder
// hands its entries out in the order of their names' hashes, each at a
// position made of its hash, and a seek to a position starts at that hash:
// ranges of positions can be read side by side, each on a core of its own.
// Should a folder not keep to that, the entries missed cost a stat each.
int partsOf(int fd) {
    struct statfs fs;
    struct stat st;
    if (::fstatfs(fd, &fs) != 0 || fs.f_type != 0xEF53 || ::fstat(fd, &st) != 0 ||
        st.st_size < DirectoryProbe::kFolderBytesPerPart) {
        return 1;
    }
    cpu_set_t cores;
    const int free = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return static_cast<int>(
        std::clamp<qint64>(std::min<qint64>(free, st.st_size / DirectoryProbe::kFolderBytesPerPart),
                           1, DirectoryProbe::kMostListingParts));
}

} // namespace

bool DirectoryProbe::readListing() {
    const int fd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // Each of the folder's paths costs a stat, as it would without it.
        worthListing_ = -1;
        return false;
    }
    const int count = partsOf(fd);
    std::vector<ListingPart> parts(static_cast<std::size_t>(count));
    std::vector<std::thread> readers;
    // Room made first: a thread once started is joined, whatever follows.
    readers.reserve(static_cast<std::size_t>(count - 1));
    // Positions run from 0 to the largest off_t.
    const off_t span = std::numeric_limits<off_t>::max() / count;
    auto read = [&](int k, int partFd) {
        readPart(partFd, k * span, (k + 1) * span, k + 1 == count,
                 parts[static_cast<std::size_t>(k)]);
    };
    for (int k = 1; k < count; ++k) {
        const int partFd = ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (partFd < 0) {
            continue;
        }
        try {
            readers.emplace_back([&read, k, partFd] {
                read(k, partFd);
                ::close(partFd);
            });
        } catch (const std::system_error &) {
            read(k, partFd);
            ::close(partFd);
        }
    }
    read(0, fd);
    ::close(fd);
    for (std::thread &reader : readers) {
        reader.join();
    }

    std::size_t entries = 0;
    qsizetype bytes = 0;
    for (const ListingPart &part : parts) {
        entries += part.entries.size();
        bytes += part.names.size();
    }
    names_.reserve(bytes);
    std::size_t size = 16;
    while (size < entries * 2) {
        size *= 2;
    }
    slots_.assign(size, Slot{0, 0, 0, 0});
    for (const ListingPart &part : parts) {
        const auto base = static_cast<std::uint32_t>(names_.size());
        names_.append(part.names);
        for (const ListingPart::Entry &entry : part.entries) {
            std::size_t slot = entry.hash;
            while (slots_[slot & (size - 1)].length != 0) {
                ++slot;
            }
            slots_[slot & (size - 1)] = Slot{static_cast<std::uint32_t>(entry.hash >> 32),
                                             base + entry.offset, entry.length, entry.type};
        }
    }
    listedEntries_ = entries;
    listed_ = true;
    return true;
}

unsigned char DirectoryProbe::typeOf(QByteArrayView name) const {
    const std::size_t mask = slots_.size() - 1;
    const std::size_t hash = hashOf(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t slot = hash;; ++slot) {
        const Slot &entry = slots_[slot & mask];
        if (entry.length == 0) {
            return DT_UNKNOWN;
        }
        if (entry.tag == tag && entry.length == name.size() &&
            QByteArrayView(names_).sliced(entry.offset, entry.length) == name) {
            return entry.type;
        }
    }
}
