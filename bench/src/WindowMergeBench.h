// Group 5: the merge through the real window (offscreen), with the engine's
// calls on a worker thread, the window's event loop running and the progress
// dialog, against the same merge with the calls made on the UI thread; and
// the guard's own cost: the window's merge against the engine driven
// directly through its C interface.
#pragma once

#include "BenchOptions.h"
#include "ResultTable.h"

#include <string>

class WindowMergeBench {
public:
    WindowMergeBench(const BenchOptions &options, ResultTable &table)
        : options_(options), table_(table) {}

    // Needs a QApplication.
    void run(const std::string &workFolder);

private:
    const BenchOptions &options_;
    ResultTable &table_;
};
