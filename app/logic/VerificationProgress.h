// How far the check of a merged output against its checksum has read: the
// bytes done, of the output's size.
#pragma once

#include <cstdint>
#include <functional>

using VerificationProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;
