// Group 4: start-up, from exec to the first painted frame of the window, of
// the program and of a bare Qt window in the same run on one virtual X
// server; and the peak memory of the window with the list full.
#pragma once

#include "BenchOptions.h"
#include "ResultTable.h"

#include <string>
#include <vector>

class FirstFrameWatcher;

class StartupBench {
public:
    StartupBench(const BenchOptions &options, ResultTable &table)
        : options_(options), table_(table) {}

    // listPath: the files to drop for the memory measurement.
    void run(const std::string &listPath, std::size_t listCount, const std::string &emptyListPath);

private:
    struct Start {
        bool painted = false;
        double seconds = 0.0;
        double mappedSeconds = 0.0;
        long maxRssKiB = 0;
    };

    Start startOnce(FirstFrameWatcher &watcher, const std::vector<std::string> &command,
                    const std::string &display);
    void measureMemory(const std::string &display, const std::string &listPath,
                       std::size_t listCount, const std::string &emptyListPath);

    const BenchOptions &options_;
    ResultTable &table_;
};
