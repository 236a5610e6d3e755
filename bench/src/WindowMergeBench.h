// The window group: the merge through the real window (offscreen), with the
// engine's calls on a worker thread, the window's event loop running and the
// progress dialog, against the same window given the engine's binding to
// call on its UI thread, and against the engine driven directly through its
// C interface; and a user's whole merge of a split set, drop included,
// against cat.
#pragma once

#include "BenchOptions.h"
#include "MergeContender.h"
#include "TableRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WindowMergeBench {
public:
    WindowMergeBench(const BenchOptions &options, TableRows &rows)
        : options_(options), rows_(rows) {}

    // Needs a QApplication.
    void prepare();

private:
    struct Workload {
        std::string label;
        std::size_t count;
        std::uint64_t size;
        int repetitions;
        // The split set: dropped and merged through the window, against cat.
        bool splitSet = false;
        std::string output;
        std::vector<std::string> inputs;
        // A window keeps its list: each workload has its own contenders.
        std::vector<std::unique_ptr<MergeContender>> contenders;
    };

    void prepareWorkload(Workload &workload, const std::string &folder);

    const BenchOptions &options_;
    TableRows &rows_;
    std::vector<std::unique_ptr<Workload>> workloads_;
};
