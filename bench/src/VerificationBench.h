// The check of a merge's output against a checksum file: its SHA-256 as the
// window's worker computes it (OutputVerification), side by side with
// coreutils' sha256sum on the same file, and with Qt's own
// QCryptographicHash, which the verification does not use.
#pragma once

#include "BenchOptions.h"
#include "TableRows.h"

#include <cstdint>
#include <string>

class VerificationBench {
public:
    VerificationBench(const BenchOptions &options, TableRows &rows)
        : options_(options), rows_(rows) {}

    // Writes the file, checks that every contender gives the same digest
    // (which also warms the page cache) and registers the benchmarks and
    // their rows.
    void prepare();

private:
    const BenchOptions &options_;
    TableRows &rows_;
    std::string path_;
    std::uint64_t bytes_ = 0;
};
