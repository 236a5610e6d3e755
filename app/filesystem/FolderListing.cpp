#include "filesystem/FolderListing.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr long kExt4Magic = 0xEF53;

// An indexed ext4 folder hands its entries out in the order of their names'
// hashes, each at a position made of its hash, and a seek to a position
// starts at that hash: ranges of positions can be read side by side.
int partsOf(int fd) {
    struct statfs fs;
    struct stat st;
    if (::fstatfs(fd, &fs) != 0 || fs.f_type != kExt4Magic || ::fstat(fd, &st) != 0 ||
        st.st_size < FolderListing::kFolderBytesPerPart) {
        return 1;
    }
    cpu_set_t cores;
    const int free = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return static_cast<int>(
        std::clamp<qint64>(std::min<qint64>(free, st.st_size / FolderListing::kFolderBytesPerPart),
                           1, FolderListing::kMostParts));
}

// The entries at positions from `from` on, up to and with the last before
// `to` (all that follow for the last part). A range that holds no entry
// still ends with the first one past it, which the next range begins with.
// False when the seek or a read fails.
bool readPart(int fd, off_t from, off_t to, bool last, FolderListing::Part &part) {
    if (from != 0 && ::lseek(fd, from, SEEK_SET) != from) {
        return false;
    }
    alignas(dirent64) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return got == 0;
        }
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            at += entry->d_reclen;
            const QByteArrayView name(
                entry->d_name,
                static_cast<qsizetype>(std::char_traits<char>::length(entry->d_name)));
            if (name != "." && name != "..") {
                part.append(name);
            }
            // d_off is where the next entry lies.
            if (!last && entry->d_off >= to) {
                return true;
            }
        }
    }
}

// Closes fd.
bool readInParts(const QByteArray &folder, int fd, int count,
                 std::vector<FolderListing::Part> &parts) {
    parts.assign(static_cast<std::size_t>(count), FolderListing::Part{});
    std::vector<int> fds(static_cast<std::size_t>(count), -1);
    fds[0] = fd;
    for (std::size_t k = 1; k < fds.size(); ++k) {
        fds[k] = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    const off_t span = std::numeric_limits<off_t>::max() / count;
    std::vector<char> read(fds.size(), 0);
    FolderListing::forEachPart(fds.size(), [&](std::size_t k) {
        const auto at = static_cast<off_t>(k);
        read[k] = fds[k] >= 0 &&
                  readPart(fds[k], at * span, (at + 1) * span, k + 1 == fds.size(), parts[k]);
    });
    for (const int partFd : fds) {
        if (partFd >= 0) {
            ::close(partFd);
        }
    }
    if (std::find(read.begin(), read.end(), 0) != read.end()) {
        return false;
    }
    // A range that held no entry holds the next one's first alone.
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
        if (parts[k].size() == 1 && parts[k + 1].size() > 0 &&
            parts[k].name(0) == parts[k + 1].name(0)) {
            parts[k].clear();
        }
    }
    return true;
}

} // namespace

void FolderListing::Part::append(QByteArrayView name) {
    names_.append(name);
    ends_.push_back(static_cast<std::uint32_t>(names_.size()));
}

void FolderListing::Part::clear() {
    names_.clear();
    ends_.clear();
}

std::optional<std::vector<FolderListing::Part>> FolderListing::read(const QByteArray &folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::vector<Part> parts;
    const int count = partsOf(fd);
    if (count > 1 && readInParts(folder, fd, count, parts)) {
        return parts;
    }
    // One part, or the ranges failed: the whole folder on this thread.
    const int whole =
        count > 1 ? ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : fd;
    if (whole < 0) {
        return std::nullopt;
    }
    parts.assign(1, Part{});
    const bool read = readPart(whole, 0, 0, true, parts.front());
    ::close(whole);
    if (!read) {
        return std::nullopt;
    }
    return parts;
}

void FolderListing::forEachPart(std::size_t parts, const std::function<void(std::size_t)> &work) {
    std::vector<std::thread> workers;
    // Room made first: a thread once started is joined, whatever follows.
    workers.reserve(parts > 0 ? parts - 1 : 0);
    for (std::size_t k = 1; k < parts; ++k) {
        try {
            workers.emplace_back([&work, k] { work(k); });
        } catch (const std::system_error &) {
            work(k);
        }
    }
    if (parts > 0) {
        work(0);
    }
    for (std::thread &worker : workers) {
        worker.join();
    }
}
