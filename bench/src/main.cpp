// ravelox-bench: how fast the merge engine and the window are, each set side
// by side in one run with a named reference, printed as one table.
//
//   ravelox-bench [--smoke] [--tmp DIR] [--groups 12345]
//
// Goals are columns of the table, never a failure: the exit code is non-zero
// only when something crashed or wrote a wrong output.
#include "BenchOptions.h"
#include "EngineThroughputBench.h"
#include "ListCommandBench.h"
#include "ListFileSet.h"
#include "MemoryProbe.h"
#include "ResultTable.h"
#include "StartupBench.h"
#include "SyscallCountBench.h"
#include "TempFolder.h"
#include "WindowMergeBench.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: ravelox-bench [--smoke] [--tmp DIR] [--groups 12345]\n");
    return 2;
}

int runAll(int argc, char **argv, const BenchOptions &options, const std::string &groups) {
    ResultTable table;
    TempFolder work(options.tmpParent);
    const std::size_t listCount = options.smoke ? 512 : 32767;
    auto wanted = [&](char group) { return groups.find(group) != std::string::npos; };

    if (wanted('1')) {
        EngineThroughputBench(options, table).run(work.subfolder("engine"));
    }
    if (wanted('2')) {
        SyscallCountBench(options, table).run(work.subfolder("syscalls"));
    }
    if (wanted('3') || wanted('4')) {
        std::fprintf(stderr, "ravelox-bench: creating %zu files for the list\n", listCount);
        const ListFileSet files(work.subfolder("list"), listCount);
        if (wanted('3')) {
            // The list group runs the window in this process, offscreen.
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            int qtArgc = 1;
            QApplication app(qtArgc, argv);
            ListCommandBench(options, table, files).run();
        }
        if (wanted('4')) {
            const std::string listPath = work.path() + "/dropped.txt";
            const std::string emptyListPath = work.path() + "/nothing.txt";
            files.writeList(listPath);
            ListFileSet(work.subfolder("none"), 0).writeList(emptyListPath);
            StartupBench(options, table).run(listPath, listCount, emptyListPath);
        }
    }
    if (wanted('5')) {
        // The window's merge runs in this process, offscreen.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        WindowMergeBench(options, table).run(work.subfolder("window-merge"));
    }
    (void)argc;
    std::printf("\nRavelox benchmarks%s\n\n", options.smoke ? " (smoke run: small sizes, "
                                                              "timings not meaningful)"
                                                            : "");
    table.print();
    return table.errorCount() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    try {
        if (argc >= 7 && std::strcmp(argv[1], "--merge-once") == 0) {
            return SyscallCountBench::mergeOnce(argv[2], std::atoi(argv[3]), argv[4],
                                                std::strtoul(argv[5], nullptr, 10), argv[6]);
        }
        if (argc >= 3 && std::strcmp(argv[1], "--memory-probe") == 0) {
            int qtArgc = 1;
            return MemoryProbe::run(qtArgc, argv, argv[2]);
        }
        BenchOptions options;
        std::string groups = "12345";
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--smoke") {
                options.smoke = true;
            } else if (arg == "--tmp" && i + 1 < argc) {
                options.tmpParent = argv[++i];
            } else if (arg == "--groups" && i + 1 < argc) {
                groups = argv[++i];
            } else {
                return usage();
            }
        }
        options.selfPath = std::filesystem::read_symlink("/proc/self/exe").string();
        options.binDir = std::filesystem::path(options.selfPath).parent_path().string();
        return runAll(argc, argv, options, groups);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "ravelox-bench: %s\n", failure.what());
        return 1;
    }
}
