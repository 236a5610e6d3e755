// The merge's checks of its files as the platform operations ask them, in
// the logic's types: the whole files and the room that the question before
// the merge names, and the check of the merged output against a checksum
// file. Each keeps nothing and touches no control, so that the merge asks
// them where the engine's calls run.
#pragma once

#include "logic/SeparatorMode.h"
#include "logic/VerificationProgress.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MergeChecks {
public:
    static std::optional<std::u16string> wholeFiles(const std::vector<std::u16string> &inputs);
    static std::optional<std::u16string>
    room(const std::u16string &output, const std::vector<std::u16string> &inputs,
         const std::vector<std::optional<std::uint64_t>> &sizes, SeparatorMode mode,
         bool overwrite);
    // Against the first checksum file beside the output, then beside the
    // first input, that names the output's file name or setName.
    static std::optional<std::u16string> verifyOutput(const std::u16string &output,
                                                      const std::u16string &firstInput,
                                                      const std::u16string &setName,
                                                      const std::atomic_bool &stop,
                                                      const VerificationProgress &progress);
};
