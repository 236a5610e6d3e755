/*
 * Creates numbered files of one size from a fixed pseudo-random block, and rebuilds their paths
 * from folder, count and size alone. Creating goes through the same path list as naming existing
 * files, so both give the same names. The files differ only in name: each starts at the beginning
 * of the block.
 */
#include "InputFileSet.h"

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr std::size_t kPatternSize = 1 << 20;

const std::vector<char> &pattern() {
    static const std::vector<char> bytes = [] {
        std::vector<char> made(kPatternSize);
        // The fixed seed gives the same bytes in every run.
        std::mt19937_64 random(20020615);
        for (char &byte : made) {
            byte = static_cast<char>(random() & 0xff);
        }
        return made;
    }();
    return bytes;
}

void writeFile(const std::string &path, std::uint64_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + path);
    }
    std::uint64_t left = size;
    while (left > 0) {
        // A file larger than 1 MiB repeats the block; a size of 0 skips the loop and leaves an
        // empty file.
        const std::size_t chunk =
            left < kPatternSize ? static_cast<std::size_t>(left) : kPatternSize;
        const ssize_t written = write(fd, pattern().data(), chunk);
        // A write of 0 bytes counts as a failure too, as the loop would otherwise never end.
        if (written <= 0) {
            close(fd);
            throw std::runtime_error("cannot write " + path);
        }
        left -= static_cast<std::uint64_t>(written);
    }
    close(fd);
}

} // namespace

std::string InputFileSet::pathOf(const std::string &folder, std::size_t index) {
    char name[32];
    // Index 7 gives /f00007.dat; the padding keeps the names equally long up to 99999.
    std::snprintf(name, sizeof name, "/f%05zu.dat", index);
    return folder + name;
}

InputFileSet InputFileSet::existing(const std::string &folder, std::size_t count,
                                    std::uint64_t size) {
    InputFileSet set;
    // Nothing on disk is looked at here, so the caller vouches for the files.
    set.size_ = size;
    for (std::size_t i = 0; i < count; ++i) {
        set.paths_.push_back(pathOf(folder, i));
    }
    return set;
}

InputFileSet InputFileSet::create(const std::string &folder, std::size_t count,
                                  std::uint64_t size) {
    InputFileSet set = existing(folder, count, size);
    for (const std::string &path : set.paths_) {
        writeFile(path, size);
    }
    return set;
}

std::uint64_t InputFileSet::totalPathBytes() const {
    std::uint64_t total = 0;
    for (const std::string &path : paths_) {
        total += path.size();
    }
    return total;
}

void InputFileSet::warm() const {
    std::vector<char> buffer(1 << 17);
    for (const std::string &path : paths_) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A file that cannot be opened is skipped, without an error.
        if (fd < 0) {
            continue;
        }
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
    }
}
