// Group 3: the list commands at scale through the real window and its Qt
// list (offscreen), each against the same command on the smallest list it
// acts on, and the sort against the exchange-pass sort of the same texts.
// Every timing includes the window's event processing and a painted frame,
// so that work the view defers (layout, repaint) is counted.
#pragma once

#include "BenchOptions.h"
#include "ListFileSet.h"
#include "ResultTable.h"

class ListCommandBench {
public:
    ListCommandBench(const BenchOptions &options, ResultTable &table, const ListFileSet &files)
        : options_(options), table_(table), files_(files) {}

    // Needs a QApplication.
    void run();

private:
    const BenchOptions &options_;
    ResultTable &table_;
    const ListFileSet &files_;
};
