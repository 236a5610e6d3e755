// The engine group: the engine's throughput through its C interface on a
// new output and on a replaced one, side by side with the three reference
// loops of LoopRules.h in the same modes, and with cat and tail -n +1 on
// the same inputs.
#pragma once

#include "BenchOptions.h"
#include "MergeContender.h"
#include "TableRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EngineBench {
public:
    EngineBench(const BenchOptions &options, TableRows &rows) : options_(options), rows_(rows) {}

    // Writes the inputs, checks every contender's output once (which also
    // warms what is left) and registers the benchmarks and their rows.
    void prepare();

private:
    struct Workload {
        std::string label;
        std::size_t count;
        std::uint64_t size;
        int repetitions;
        // Whose ratio has a goal: the bare loop's on large files, the
        // fewest-calls loop's where the calls per file dominate.
        bool bareGoal;
        std::string folder;
        std::string output;
        std::vector<std::string> inputs;
        std::uint64_t bytes = 0;
    };
    struct Contender {
        std::unique_ptr<MergeContender> merge;
        int mode;
        bool onReplacedOutput;
        std::string benchmarkName;
    };

    std::vector<Workload> workloads() const;
    void fitIntoFreeSpace(std::vector<Workload> &all) const;
    void checkAndRegister(Workload &workload);
    void addRows(const Workload &workload);

    const BenchOptions &options_;
    TableRows &rows_;
    std::vector<std::unique_ptr<Workload>> workloads_;
    std::vector<std::unique_ptr<Contender>> contenders_;
};
