// ravelox-bench: how fast the merge engine and the window are, each set side
// by side with named references in one run of Google Benchmark. One group a
// run; bench/run.sh runs them all and makes one table of their JSON.
//
//   ravelox-bench --group=engine|syscalls|list|startup|window [--smoke]
//                 [--tmp=DIR] [benchmark flags]
//
// Goals are columns of that table, never a failure: the exit code is
// non-zero only when something crashed or wrote a wrong output.
#include "BenchOptions.h"
#include "EngineBench.h"
#include "ListBench.h"
#include "MemoryProbe.h"
#include "ProgressReporter.h"
#include "StartupBench.h"
#include "SyscallBench.h"
#include "TableRows.h"
#include "VerificationBench.h"
#include "WindowMergeBench.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: ravelox-bench --group=engine|syscalls|list|startup|window "
                         "[--smoke] [--tmp=DIR] [benchmark flags]\n");
    return 2;
}

// Registers the group's benchmarks and runs them; false on an error.
template <class Group> bool runGroup(Group &group, TableRows &rows) {
    group.prepare();
    rows.publish();
    ProgressReporter progress;
    benchmark::RunSpecifiedBenchmarks(&progress);
    return !progress.failed() && !rows.failed();
}

int runGroupNamed(const std::string &name, int argc, char **argv, const BenchOptions &options) {
    TableRows rows;
    if (name == "engine" || name == "syscalls") {
        QCoreApplication app(argc, argv);
        if (name == "engine") {
            // The output's verification reads what a merge wrote, at the
            // same speeds.
            VerificationBench verification(options, rows);
            verification.prepare();
            EngineBench group(options, rows);
            return runGroup(group, rows) ? 0 : 1;
        }
        SyscallBench group(options, rows);
        return runGroup(group, rows) ? 0 : 1;
    }
    if (name == "startup") {
        QCoreApplication app(argc, argv);
        StartupBench group(options, rows);
        return runGroup(group, rows) ? 0 : 1;
    }
    // The window runs in this process, offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (name == "list") {
        ListBench group(options, rows);
        return runGroup(group, rows) ? 0 : 1;
    }
    WindowMergeBench group(options, rows);
    return runGroup(group, rows) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    // The child sides of measurements made in another process.
    if (argc >= 7 && std::strcmp(argv[1], "--merge-once") == 0) {
        return SyscallBench::mergeOnce(argv[2], std::atoi(argv[3]), argv[4],
                                       std::strtoul(argv[5], nullptr, 10), argv[6]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--memory-probe") == 0) {
        int qtArgc = 1;
        const bool withHistory = argc >= 4 && std::strcmp(argv[3], "--with-history") == 0;
        return MemoryProbe::run(qtArgc, argv, argv[2], withHistory);
    }

    benchmark::Initialize(&argc, argv);
    BenchOptions options;
    std::string group;
    std::string tmp = "/tmp";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke") {
            options.smoke = true;
        } else if (arg.rfind("--group=", 0) == 0) {
            group = arg.substr(8);
        } else if (arg.rfind("--tmp=", 0) == 0) {
            tmp = arg.substr(6);
        } else {
            return usage();
        }
    }
    if (group != "engine" && group != "syscalls" && group != "list" && group != "startup" &&
        group != "window") {
        return usage();
    }
    QTemporaryDir work(QString::fromStdString(tmp + "/ravelox-bench-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "ravelox-bench: cannot make a folder under %s\n", tmp.c_str());
        return 1;
    }
    options.work = work.path().toStdString();
    options.selfPath = std::filesystem::read_symlink("/proc/self/exe").string();
    options.binDir = std::filesystem::path(options.selfPath).parent_path().string();
    int qtArgc = 1;
    int status = 1;
    try {
        status = runGroupNamed(group, qtArgc, argv, options);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "ravelox-bench: %s\n", failure.what());
    }
    benchmark::Shutdown();
    return status;
}
