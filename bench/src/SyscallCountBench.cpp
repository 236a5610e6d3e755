/*
 * Counts system calls per input file with strace and writes the findings straight into the result
 * table. run() goes through the input sizes and modes in turn, and for each contender perInput()
 * traces two child runs of this executable, one without inputs and one with all of them. The
 * child's work is mergeOnce(), reached through the --merge-once arguments. The runs share one
 * summary file and one output path in the work folder, so they have to follow one another.
 */
#include "SyscallCountBench.h"

#include "ChildProcess.h"
#include "EngineContender.h"
#include "EngineSyscallLoop.h"
#include "InputFileSet.h"
#include "MinimalSyscallLoop.h"
#include "StraceSummary.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

struct InputKind {
    std::string label;
    std::uint64_t size;
};

// Gives 0.0 for an empty map, which is why run() checks for one before dividing by a total.
double total(const std::map<std::string, double> &counts) {
    double sum = 0.0;
    for (const auto &[name, calls] : counts) {
        sum += calls;
    }
    return sum;
}

// Drops the decimals when they would say nothing: 2.996 gives "3", 1.25 stays "1.25".
std::string rounded(double value) {
    return std::fabs(value - std::round(value)) < 0.005 ? ResultTable::number(value, 0)
                                                        : ResultTable::number(value, 2);
}

// Lists the calls in the map's name order, for example "openat 1, read 2.50".
std::string breakdown(const std::map<std::string, double> &counts) {
    std::string text;
    for (const auto &[name, calls] : counts) {
        text += (text.empty() ? "" : ", ") + name + " " + rounded(calls);
    }
    return text;
}

} // namespace

// The child's half of the measurement: it returns 0 for success and 1 for a failed merge, and
// perInput() discards the counts of a run that does not exit with 0. Names other than "engine" and
// "same" select the minimal loop.
int SyscallCountBench::mergeOnce(const std::string &contender, int mode, const std::string &folder,
                                 std::size_t count, const std::string &output) {
    std::unique_ptr<MergeContender> merger;
    if (contender == "engine") {
        merger = std::make_unique<EngineContender>(static_cast<int16_t>(mode));
    } else if (contender == "same") {
        merger = std::make_unique<EngineSyscallLoop>(mode);
    } else {
        merger = std::make_unique<MinimalSyscallLoop>(mode);
    }
    // Refers to files that run() has created beforehand, so that making them is not part of the
    // traced calls.
    const InputFileSet inputs = InputFileSet::existing(folder, count, 0);
    return merger->merge(inputs.paths(), output) ? 0 : 1;
}

std::map<std::string, double> SyscallCountBench::perInput(const std::string &contender, int mode,
                                                          const std::string &folder,
                                                          std::size_t count,
                                                          const std::string &workFolder) {
    auto countCalls = [&](std::size_t inputs) {
        const std::string summary = workFolder + "/strace.txt";
        const std::vector<std::string> argv = {"strace",
                                               "-f",
                                               "-c",
                                               "-o",
                                               summary,
                                               options_.selfPath,
                                               "--merge-once",
                                               contender,
                                               std::to_string(mode),
                                               folder,
                                               std::to_string(inputs),
                                               workFolder + "/output"};
        const ChildProcess::Outcome outcome = ChildProcess::run(argv, {}, 60.0);
        if (!outcome.exited || outcome.exitCode != 0) {
            return StraceSummary{};
        }
        // Read at once, because the next run writes its summary to the same path.
        return StraceSummary::read(summary);
    };
    // The merge without inputs measures the fixed cost of the process. Subtracting it leaves what
    // the inputs cost: 5 calls against 133 for 64 inputs gives 128 / 64 = 2 per input.
    const StraceSummary none = countCalls(0);
    const StraceSummary many = countCalls(count);
    std::map<std::string, double> result;
    if (none.empty() || many.empty()) {
        return result;
    }
    // Going through the larger run is enough: a call seen only in the empty merge would come out
    // negative and be dropped anyway.
    for (const auto &[name, calls] : many.all()) {
        const double per = static_cast<double>(calls - none.calls(name)) / count;
        // Start-up noise (an extra brk, a futex) shows as a small fraction.
        if (per >= 0.5) {
            result[name] = per;
        }
    }
    return result;
}

void SyscallCountBench::run(const std::string &workFolder) {
    if (ChildProcess::run({"strace", "-V"}, {}, 10.0).exitCode != 0) {
        table_.add({"2 syscalls", "strace is not installed", "-", "-", "-", "-", "n/a"});
        return;
    }
    const std::size_t count = options_.smoke ? 16 : 64;
    const std::vector<InputKind> kinds = {{"empty", 0}, {"1 KiB", 1024}, {"10000 B", 10000}};
    bool allSame = true;
    for (const InputKind &kind : kinds) {
        // All sizes use this one folder in turn, so it is removed at the end of each round, before
        // files of the next size are created.
        const std::string folder = workFolder + "/syscalls";
        std::filesystem::create_directories(folder);
        InputFileSet::create(folder, count, kind.size);
        for (int mode : {0, 1}) {
            std::fprintf(stderr, "ravelox-bench: syscalls, %s input, mode %d\n", kind.label.c_str(),
                         mode);
            const auto engine = perInput("engine", mode, folder, count, workFolder);
            const auto same = perInput("same", mode, folder, count, workFolder);
            const auto fewest = perInput("fewest", mode, folder, count, workFolder);
            // Without these two there is no ratio to form. An empty result for the same-calls loop
            // does not skip the case; it differs from the engine's and is entered as a miss below.
            if (engine.empty() || fewest.empty()) {
                table_.add({"2 syscalls",
                            "per " + kind.label + " input, mode " + std::to_string(mode) +
                                ": strace gave no count",
                            "-", "-", "-", "-", "n/a"});
                continue;
            }
            // The divisor cannot be zero: the map is not empty and perInput() keeps only values of
            // at least 0.5. Totals of 6 and 4 print as "1.50x".
            const double ratio = total(engine) / total(fewest);
            table_.add({"2 syscalls",
                        "per " + kind.label + " input, mode " + std::to_string(mode) +
                            ": engine vs fewest the rules allow",
                        rounded(total(engine)) + " (" + breakdown(engine) + ")",
                        rounded(total(fewest)) + " (" + breakdown(fewest) + ")",
                        ResultTable::ratio(ratio), "-", "info"});
            // Compares call names and unrounded values. Both sides were divided by the same count,
            // so equal call differences give equal doubles, and a single extra call among 64
            // inputs, 0.015625, already shows.
            if (same != engine) {
                allSame = false;
                table_.add({"2 syscalls",
                            "per " + kind.label + " input, mode " + std::to_string(mode) +
                                ": same-syscalls loop differs from the engine",
                            rounded(total(same)) + " (" + breakdown(same) + ")",
                            rounded(total(engine)), "-", "equal", "miss"});
            }
        }
        std::filesystem::remove_all(folder);
    }
    // These names must match the ones perInput() builds.
    unlink((workFolder + "/strace.txt").c_str());
    unlink((workFolder + "/output").c_str());
    // The closing verdict over all sizes and modes: one differing case is enough to turn it into a
    // miss.
    table_.add({"2 syscalls", "same-syscalls loop makes exactly the engine's calls, every case",
                allSame ? "same counts" : "differs", "-", "-", "equal",
                ResultTable::goalStatus(allSame)});
}
