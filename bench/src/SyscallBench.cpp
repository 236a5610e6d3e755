/*
 * Counts the system calls that one more input file costs, by running this executable under strace
 * as a child that performs a single merge. prepare() creates the input files and registers one
 * benchmark per input size, mode and contender, and the strace runs happen when those benchmarks
 * execute. Each stores its total in a counter and its per-call breakdown in the label. The table
 * rows find the cases by name, and the equality rows compare the labels. The registered cases
 * capture this, so the object must live until they have run.
 */
#include "SyscallBench.h"

#include "EngineContender.h"
#include "InputFileSet.h"
#include "ReferenceLoop.h"
#include "StraceSummary.h"

#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

struct InputKind {
    // Part of the folder name, the benchmark names and the row titles.
    std::string label;
    std::uint64_t size;
};

const char *const kContenders[] = {"engine", "bare", "fewest", "same"};

// Used both to register a case and to refer to it from a row, so the two cannot drift apart. A
// name that matches none of the three loops yields the engine's.
std::string contenderName(const std::string &contender, int mode) {
    const std::string m = " mode " + std::to_string(mode);
    if (contender == "bare") {
        return loopName(LoopKind::Bare) + m;
    }
    if (contender == "fewest") {
        return loopName(LoopKind::FewestCalls) + m;
    }
    if (contender == "same") {
        return loopName(LoopKind::SameCalls) + m;
    }
    return "engine" + m;
}

std::string rounded(double value) {
    char text[32];
    // Values within 0.005 of a whole number lose their decimals: 3.004 gives "3", while 65 calls
    // over 64 inputs, 1.015625, gives "1.02".
    std::snprintf(text, sizeof text, std::fabs(value - std::round(value)) < 0.005 ? "%.0f" : "%.2f",
                  value);
    return text;
}

} // namespace

// Runs in the traced child. Its result of 0 or 1 serves as the exit code by which perInput() tells
// a finished merge from a failed one. A contender other than the first three names gets the
// same-calls loop.
int SyscallBench::mergeOnce(const std::string &contender, int mode, const std::string &folder,
                            std::size_t count, const std::string &output) {
    std::unique_ptr<MergeContender> merger;
    if (contender == "engine") {
        merger = std::make_unique<EngineContender>(static_cast<int16_t>(mode));
    } else if (contender == "bare") {
        merger = std::make_unique<ReferenceLoop>(LoopKind::Bare, mode);
    } else if (contender == "fewest") {
        merger = std::make_unique<ReferenceLoop>(LoopKind::FewestCalls, mode);
    } else {
        merger = std::make_unique<ReferenceLoop>(LoopKind::SameCalls, mode);
    }
    // The files are there already; creating them here would add calls that grow with count, and
    // subtracting the empty merge would not remove those.
    const InputFileSet inputs = InputFileSet::existing(folder, count, 0);
    return merger->merge(inputs.paths(), output) ? 0 : 1;
}

// Merges no inputs, then count inputs, and divides the difference, which cancels the fixed cost of
// starting the process. If openat is called 10 times for none and 74 times for 64 inputs, the
// result is (74 - 10) / 64 = 1 per input.
std::map<std::string, double> SyscallBench::perInput(const std::string &contender, int mode,
                                                     const std::string &folder,
                                                     std::size_t count) const {
    const std::string summary = options_.work + "/strace.txt";
    const std::string output = options_.work + "/syscalls.out";
    auto countCalls = [&](std::size_t inputs) {
        // Both runs must begin without an output file, or they would not do the same fixed work.
        std::filesystem::remove(output);
        QProcess strace;
        strace.setStandardOutputFile(QProcess::nullDevice());
        strace.setStandardErrorFile(QProcess::nullDevice());
        // "-f" also counts threads and child processes, "-c" asks for totals, and "-o" puts them
        // in a file, which is needed because standard error is discarded.
        strace.start(QStringLiteral("strace"),
                     {"-f", "-c", "-o", QString::fromStdString(summary),
                      QString::fromStdString(options_.selfPath), "--merge-once",
                      QString::fromStdString(contender), QString::number(mode),
                      QString::fromStdString(folder), QString::number(inputs),
                      QString::fromStdString(output)});
        // strace passes on the exit code of the program it traces, so a failed merge ends here
        // too, as an empty summary.
        if (!strace.waitForFinished(60000) || strace.exitStatus() != QProcess::NormalExit ||
            strace.exitCode() != 0) {
            return StraceSummary{};
        }
        return StraceSummary::read(summary);
    };
    const StraceSummary none = countCalls(0);
    const StraceSummary many = countCalls(count);
    std::map<std::string, double> result;
    // One missing side would make the difference meaningless, so the empty map stands for "no
    // count".
    if (none.empty() || many.empty()) {
        return result;
    }
    for (const auto &[name, calls] : many.all()) {
        // A call that the empty merge never made counts as 0 there. With 64 inputs, 31 extra calls
        // give 0.48 and are dropped, while 32 give 0.5 and stay.
        const double per = static_cast<double>(calls - none.calls(name)) / count;
        // Start-up noise (an extra brk, a futex) shows as a small fraction.
        if (per >= 0.5) {
            result[name] = per;
        }
    }
    return result;
}

void SyscallBench::prepare() {
    QProcess version;
    version.start(QStringLiteral("strace"), {QStringLiteral("-V")});
    // Covers a strace that cannot be started as well as one that fails; a single row then replaces
    // the whole group.
    if (!version.waitForFinished(10000) || version.exitCode() != 0) {
        TableRows::Row row;
        row.group = "2 syscalls";
        row.title = "strace is not installed";
        row.notMeasured = true;
        rows_.add(row);
        return;
    }
    const std::size_t count = options_.smoke ? 16 : 64;
    const InputKind kinds[] = {{"empty", 0}, {"1 KiB", 1024}, {"10000 B", 10000}};
    // These two lists of case names, joined by "|", grow together, so the same position in each
    // means the same input size and mode.
    std::string allSame;
    std::string allEngine;
    for (const InputKind &kind : kinds) {
        // Each size has a folder of its own, because the files must still be there when the cases
        // run, long after this loop has moved on.
        const std::string folder = options_.work + "/syscalls-" + kind.label;
        std::filesystem::create_directories(folder);
        InputFileSet::create(folder, count, kind.size);
        for (int mode : {0, 1}) {
            const std::string prefix = "syscalls/per " + kind.label + " input/";
            for (const char *contender : kContenders) {
                const std::string name = contenderName(contender, mode);
                // Everything the case needs from this loop is copied into it. Its reported time is
                // merely that of the two strace runs; the result is in the counter and the label.
                benchmark::RegisterBenchmark((prefix + name).c_str(),
                                             [this, contender = std::string(contender), mode,
                                              folder, count](benchmark::State &state) {
                                                 std::map<std::string, double> calls;
                                                 for (auto _ : state) {
                                                     calls =
                                                         perInput(contender, mode, folder, count);
                                                 }
                                                 if (calls.empty()) {
                                                     state.SkipWithError("strace gave no count");
                                                     return;
                                                 }
                                                 double total = 0.0;
                                                 std::string breakdown;
                                                 // The map is ordered by call name, so equal counts
                                                 // produce identical text, such as "close 1, openat
                                                 // 1". The equality rows depend on that.
                                                 for (const auto &[call, number] : calls) {
                                                     total += number;
                                                     breakdown += (breakdown.empty() ? "" : ", ") +
                                                                  call + " " + rounded(number);
                                                 }
                                                 state.counters["calls"] = total;
                                                 state.SetLabel(breakdown);
                                             })
                    ->Iterations(1)
                    ->Repetitions(1)
                    ->Unit(benchmark::kMillisecond);
            }
            const std::string caseName =
                "per " + kind.label + " input, mode " + std::to_string(mode) + ": ";
            const std::string engine = prefix + contenderName("engine", mode);
            // These comparisons carry no goal; they only show how far the engine is from each
            // loop.
            for (const char *reference : {"fewest", "bare"}) {
                TableRows::Row row;
                row.group = "2 syscalls";
                row.title = caseName + "engine vs " + contenderName(reference, mode);
                row.measured = engine;
                row.reference = prefix + contenderName(reference, mode);
                row.value = "calls";
                row.show = "calls";
                rows_.add(row);
            }
            // Here the loop is the measured side and the engine the reference. Comparing labels
            // checks each call's count, where equal totals could hide different calls.
            TableRows::Row same;
            same.group = "2 syscalls";
            same.title = caseName + "same-calls loop vs engine";
            same.measured = prefix + contenderName("same", mode);
            same.reference = engine;
            same.value = "label";
            same.show = "calls";
            same.equal = true;
            same.goalText = "equal";
            rows_.add(same);
            allSame += (allSame.empty() ? "" : "|") + same.measured;
            allEngine += (allEngine.empty() ? "" : "|") + engine;
        }
    }
    TableRows::Row every;
    every.group = "2 syscalls";
    every.title = "same-calls loop makes exactly the engine's calls, every case";
    // Six names on each side, from three sizes and two modes.
    every.measured = allSame;
    every.reference = allEngine;
    every.value = "label";
    every.show = "same";
    every.equal = true;
    every.goalText = "equal";
    rows_.add(every);
    rows_.note("Syscalls group: strace -f -c of a merge of " + std::to_string(count) +
               " inputs less one of none, per input; calls below half a call per input are "
               "start-up noise and left out.");
}
