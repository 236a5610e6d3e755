// A checksum taken over bytes handed in piece by piece: OpenSSL's digests
// (several times as fast as Qt's own SHA-256, where the processor has SHA
// instructions) and zlib's CRC32.
#pragma once

#include "filesystem/DigestAlgorithm.h"

#include <QByteArray>

#include <optional>

struct evp_md_ctx_st;

class RunningDigest {
public:
    explicit RunningDigest(DigestAlgorithm algorithm);
    ~RunningDigest();
    RunningDigest(const RunningDigest &) = delete;
    RunningDigest &operator=(const RunningDigest &) = delete;

    // False once the library has refused (an algorithm that a FIPS-only
    // configuration leaves out).
    bool add(const char *bytes, qsizetype size);
    // Lower-case hex, as checksum files write it.
    std::optional<QByteArray> hex();

private:
    DigestAlgorithm algorithm_;
    evp_md_ctx_st *context_ = nullptr;
    bool failed_ = false;
    unsigned long crc_ = 0;
};
