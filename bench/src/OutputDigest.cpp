/*
 * Reads a file in pieces of up to 1 MiB and folds them into a running hash and a byte count. The
 * result is marked readable only after the end of the file was reached, so a failed open or read
 * leaves the flag false and the hash 0.
 */
#include "OutputDigest.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

OutputDigest OutputDigest::of(const std::string &path) {
    OutputDigest digest;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return digest;
    }
    std::vector<unsigned char> buffer(1 << 20);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (;;) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            close(fd);
            return digest;
        }
        if (got == 0) {
            break;
        }
        // FNV-style mixing of 8 bytes at a time: fast enough for 1 GiB and
        // more than enough to tell two outputs apart.
        const std::size_t count = static_cast<std::size_t>(got);
        std::size_t i = 0;
        // A piece of 20 bytes is taken as two words and then 4 single bytes. The shift brings high
        // bits down, which the multiplication alone would not do.
        for (; i + 8 <= count; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, buffer.data() + i, 8);
            hash = (hash ^ word) * 0x100000001b3ULL;
            hash ^= hash >> 29;
        }
        for (; i < count; ++i) {
            hash = (hash ^ buffer[i]) * 0x100000001b3ULL;
        }
        digest.size += static_cast<std::uint64_t>(got);
    }
    close(fd);
    digest.hash = hash;
    digest.readable = true;
    return digest;
}
