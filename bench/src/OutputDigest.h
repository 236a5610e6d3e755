// A file's size and a 64-bit digest of its bytes, to check that contenders
// that should write the same output do.
#pragma once

#include <cstdint>
#include <string>

struct OutputDigest {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool readable = false;

    static OutputDigest of(const std::string &path);
    bool operator==(const OutputDigest &) const = default;
};
