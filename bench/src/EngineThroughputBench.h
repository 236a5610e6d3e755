// Group 1: the engine's throughput through its C interface, set side by side
// in one run with a loop of the same system calls, with the fewest system
// calls the rules allow, and with cat and tail -n +1 on the same inputs.
#pragma once

#include "BenchOptions.h"
#include "ResultTable.h"

#include <cstdint>
#include <string>

class EngineThroughputBench {
public:
    EngineThroughputBench(const BenchOptions &options, ResultTable &table)
        : options_(options), table_(table) {}

    void run(const std::string &workFolder);

private:
    struct Workload {
        std::string label;
        std::size_t count;
        std::uint64_t size;
        int repetitions;
    };

    void runWorkload(const Workload &workload, const std::string &workFolder);

    const BenchOptions &options_;
    ResultTable &table_;
};
