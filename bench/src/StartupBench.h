// The start-up group: from exec to the first painted frame of the window, of
// the program and of a bare Qt window, interleaved on one virtual X server
// of the benchmark's own; and the peak memory of the window with the list
// full against the window with an empty list.
#pragma once

#include "BenchOptions.h"
#include "TableRows.h"

#include <QProcess>

#include <memory>
#include <string>
#include <vector>

class FirstFrameWatcher;

class StartupBench {
public:
    StartupBench(const BenchOptions &options, TableRows &rows);
    ~StartupBench();

    void prepare();

private:
    struct Start {
        bool painted = false;
        double seconds = 0.0;
        double mappedSeconds = 0.0;
        double peakMemory = 0.0;
    };

    bool startServer();
    Start startOnce(const std::vector<std::string> &command);
    QProcessEnvironment displayEnvironment() const;
    void registerStarts();
    void registerMemory();

    const BenchOptions &options_;
    TableRows &rows_;
    QProcess server_;
    std::string display_;
    std::unique_ptr<FirstFrameWatcher> watcher_;
};
