// The syscalls group: the system calls that each input costs, counted under
// strace -c, of the engine and of the three reference loops of LoopRules.h;
// the same-calls loop must make exactly the engine's.
#pragma once

#include "BenchOptions.h"
#include "TableRows.h"

#include <map>
#include <string>

class SyscallBench {
public:
    SyscallBench(const BenchOptions &options, TableRows &rows) : options_(options), rows_(rows) {}

    void prepare();

    // The child side: one merge by the named contender, then the exit code.
    static int mergeOnce(const std::string &contender, int mode, const std::string &folder,
                         std::size_t count, const std::string &output);

private:
    // Calls per input: the difference between a merge of count inputs and
    // one of none, divided by count; empty when strace gave no count.
    std::map<std::string, double> perInput(const std::string &contender, int mode,
                                           const std::string &folder, std::size_t count) const;

    const BenchOptions &options_;
    TableRows &rows_;
};
