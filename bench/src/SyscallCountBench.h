// Group 2: the system calls that each input costs, counted under strace -c:
// the engine's, the same-syscalls loop's (which must match them) and the
// fewest that the engine's rules allow.
#pragma once

#include "BenchOptions.h"
#include "ResultTable.h"

#include <map>
#include <string>

class SyscallCountBench {
public:
    SyscallCountBench(const BenchOptions &options, ResultTable &table)
        : options_(options), table_(table) {}

    void run(const std::string &workFolder);

    // The child side: one merge by the named contender, then the exit code.
    static int mergeOnce(const std::string &contender, int mode, const std::string &folder,
                         std::size_t count, const std::string &output);

private:
    // Calls per input: the difference between a merge of count inputs and
    // one of none, divided by count.
    std::map<std::string, double> perInput(const std::string &contender, int mode,
                                           const std::string &folder, std::size_t count,
                                           const std::string &workFolder);

    const BenchOptions &options_;
    ResultTable &table_;
};
