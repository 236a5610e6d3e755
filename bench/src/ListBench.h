// The list group: the list commands at scale through the real window and its
// Qt list (offscreen), each against the same command on the smallest list it
// acts on; drops as the list receives them, through the window tests' drop
// helper; and the sort against the exchange-pass sort of the same texts.
// Every timing includes the window's event processing and a painted frame,
// so that work the view defers (layout, repaint) is counted.
#pragma once

#include "BenchOptions.h"
#include "ListFileSet.h"
#include "TableRows.h"

#include <memory>

class ListWindow;
class OverlayFolder;

class ListBench {
public:
    ListBench(const BenchOptions &options, TableRows &rows);
    ~ListBench();

    // Needs a QApplication.
    void prepare();

private:
    void registerDrops();
    void registerCommands();
    void registerExchangePassSort();
    void registerOverlayFolder();

    const BenchOptions &options_;
    TableRows &rows_;
    std::unique_ptr<ListFileSet> files_;
    std::unique_ptr<ListWindow> window_;
    std::unique_ptr<OverlayFolder> overlay_;
};
