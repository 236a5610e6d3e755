/*
 * Compares the engine's merging of many files into one with reference loops, cat and tail.
 * prepare() sizes the workloads to the free disk space, writes all inputs, and then, for each
 * workload, runs every contender once to check its output, registers it with the benchmark library
 * and adds the table rows that compare the results. The timed runs happen later, through lambdas
 * that keep raw pointers into workloads_ and contenders_, so this object must outlive them. Rows
 * and benchmarks are tied together by name, which both sides build separately.
 */
#include "EngineBench.h"

#include "EngineContender.h"
#include "InputFileSet.h"
#include "OutputCheck.h"
#include "ReferenceLoop.h"
#include "TimedMerge.h"
#include "ToolContender.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kMiB = 1ULL << 20;
// The goal text "<= 1.05" in addRows repeats this number and must change with it.
constexpr double kGoal = 1.05;

// A failed query counts as no free space, which makes fitIntoFreeSpace shrink the workloads.
// f_bavail counts the blocks open to ordinary users, in units of f_frsize.
std::uint64_t freeBytes(const std::string &folder) {
    struct statvfs vfs {};
    if (statvfs(folder.c_str(), &vfs) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

// Picks the largest unit that divides the size exactly, so labels are never rounded: 1024 MiB
// gives "1 GiB", but 1536 bytes stay "1536 B" and 0 gives "0 B".
std::string sizeLabel(std::uint64_t bytes) {
    if (bytes >= (1ULL << 30) && bytes % (1ULL << 30) == 0) {
        return std::to_string(bytes >> 30) + " GiB";
    }
    if (bytes >= kMiB && bytes % kMiB == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " B";
}

const char *outputKind(bool replaced) {
    return replaced ? "replaced output" : "new output";
}

std::string engineName(int mode) {
    return "engine mode " + std::to_string(mode);
}

} // namespace

std::vector<EngineBench::Workload> EngineBench::workloads() const {
    if (options_.smoke) {
        return {{"", 1, 8 * kMiB, 1, true, {}, {}, {}},
                {"", 4, 2 * kMiB, 1, true, {}, {}, {}},
                {"", 256, 1024, 1, false, {}, {}, {}},
                {"", 256, 0, 1, false, {}, {}, {}}};
    }
    // The first two both total 1 GiB, in one file and in sixteen. The third has just under 32 MiB
    // in many small files, and the empty files of the last leave only the cost per file.
    return {{"", 1, 1024 * kMiB, 5, true, {}, {}, {}},
            {"", 16, 64 * kMiB, 5, true, {}, {}, {}},
            {"", 32767, 1024, 9, false, {}, {}, {}},
            {"", 32767, 0, 9, false, {}, {}, {}}};
}

// Every workload's inputs and output exist at once, since the contenders of
// all of them run interleaved: halve the largest until they fit.
void EngineBench::fitIntoFreeSpace(std::vector<Workload> &all) const {
    const std::uint64_t available = freeBytes(options_.work);
    auto needed = [&] {
        std::uint64_t total = 256 * kMiB;
        for (const Workload &w : all) {
            // Twice the data, for inputs and output, plus 80 bytes a file; with the fixed 256 MiB
            // the full set needs about 4421 MiB.
            total += 2 * w.count * w.size + w.count * 80;
        }
        return total;
    };
    bool shrunk = false;
    // With 3000 MiB free, the single file is halved to 512 MiB (about 3397 MiB needed), then the
    // sixteen files to 32 MiB each (about 2373 MiB), and the loop ends. "Largest" means total
    // bytes; on a tie the earlier workload is halved.
    while (needed() > available) {
        Workload *largest = &all.front();
        for (Workload &w : all) {
            if (w.count * w.size > largest->count * largest->size) {
                largest = &w;
            }
        }
        // Ends the halving even if the set still does not fit.
        if (largest->size <= kMiB) {
            break;
        }
        largest->size /= 2;
        shrunk = true;
    }
    if (shrunk) {
        rows_.note("Engine workloads were made smaller to fit the free space (" +
                   std::to_string(available / kMiB) + " MiB).");
    }
}

void EngineBench::prepare() {
    std::vector<Workload> all = workloads();
    fitIntoFreeSpace(all);
    for (Workload &w : all) {
        w.label = std::to_string(w.count) + " x " + sizeLabel(w.size);
        // workloads_ grows by one at the end of each pass, which numbers the folders from 0. The
        // output lies beside the folder, not among the inputs.
        w.folder = options_.work + "/engine-" + std::to_string(workloads_.size());
        w.output = w.folder + ".out";
        std::fprintf(stderr, "ravelox-bench: engine, %s: writing inputs\n", w.label.c_str());
        std::filesystem::create_directories(w.folder);
        InputFileSet::create(w.folder, w.count, w.size);
        // Every contender gets the inputs by the same short relative names:
        // 32767 full paths would not fit on the command line of cat.
        w.inputs = InputFileSet::existing(".", w.count, w.size).paths();
        w.bytes = w.count * w.size;
        // Allocated one by one, so that a workload keeps its address when the vector grows; the
        // registered lambdas hold that address.
        workloads_.push_back(std::make_unique<Workload>(std::move(w)));
    }
    sync(); // no write-back of the inputs while the contenders run

    for (const auto &workload : workloads_) {
        checkAndRegister(*workload);
        addRows(*workload);
    }
    rows_.note("Engine group: the inputs are read before timing, so every contender finds them "
               "in the page cache. A new output is deleted before the run; a replaced one is "
               "the output of an earlier run of the same inputs. Each run starts after a sync, "
               "untimed, so no run pays for an earlier one's write-back. The contenders of all "
               "workloads run interleaved in a shuffled order (the library's random "
               "interleaving); the figures are medians, and a ratio is the median of the ratios "
               "of the same repetition. Every contender gets the inputs by the same relative "
               "names (./f00000.dat); cat and tail run as processes and pay about a "
               "millisecond for their start.");
    for (LoopKind kind : {LoopKind::Bare, LoopKind::FewestCalls, LoopKind::SameCalls}) {
        rows_.note(loopRulesText(kind));
    }
}

void EngineBench::checkAndRegister(Workload &workload) {
    std::fprintf(stderr, "ravelox-bench: engine, %s: checking every output\n",
                 workload.label.c_str());
    std::vector<std::unique_ptr<Contender>> made;
    // Makes 18 contenders: four merges in two modes for both kinds of output, then cat and tail.
    // New outputs come first, so a file is there when the first replacing contender is checked.
    for (bool replaced : {false, true}) {
        for (int mode : {0, 1}) {
            made.push_back(std::make_unique<Contender>(
                Contender{std::make_unique<EngineContender>(mode), mode, replaced, {}}));
            for (LoopKind kind : {LoopKind::Bare, LoopKind::FewestCalls, LoopKind::SameCalls}) {
                made.push_back(std::make_unique<Contender>(
                    Contender{std::make_unique<ReferenceLoop>(kind, mode), mode, replaced, {}}));
            }
        }
    }
    made.push_back(std::make_unique<Contender>(
        Contender{std::make_unique<ToolContender>(std::vector<std::string>{"cat"}), 0, false, {}}));
    made.push_back(std::make_unique<Contender>(
        Contender{std::make_unique<ToolContender>(std::vector<std::string>{"tail", "-n", "+1"}),
                  1,
                  false,
                  {}}));

    const std::filesystem::path startFolder = std::filesystem::current_path();
    // The input names are relative to this folder, so the digests and merges below depend on it.
    // The output path must be absolute to stay valid here.
    std::filesystem::current_path(workload.folder);
    // Indexed by mode.
    const QByteArray expected[] = {OutputCheck::expectedDigest(workload.inputs, 0),
                                   OutputCheck::expectedDigest(workload.inputs, 1)};
    for (auto &contender : made) {
        const std::string name = contender->merge->name();
        contender->benchmarkName =
            "engine/" + workload.label + "/" + outputKind(contender->onReplacedOutput) + "/" + name;
        if (!contender->onReplacedOutput) {
            unlink(workload.output.c_str());
        }
        if (!contender->merge->merge(workload.inputs, workload.output)) {
            rows_.error(name + " failed on " + workload.label);
        } else if (name.rfind("tail", 0) == 0) {
            // tail heads each file with its name: only its size is known.
            if (std::filesystem::file_size(workload.output) < workload.bytes) {
                // An equal size passes, because tail writes no heading when it is given a single
                // file.
                rows_.error("tail wrote too little on " + workload.label);
            }
        } else if (OutputCheck::digestOfFile(workload.output) != expected[contender->mode]) {
            rows_.error(name + " wrote a wrong output on " + workload.label + ", " +
                        outputKind(contender->onReplacedOutput));
        }
    }
    std::filesystem::current_path(startFolder);

    for (auto &contender : made) {
        const Workload *w = &workload;
        MergeContender *merge = contender->merge.get();
        const bool replaced = contender->onReplacedOutput;
        // One iteration per repetition: the lambda deletes a new output only once, before timing,
        // so a second iteration would find the file already there. Real time is used because CPU
        // time would miss waiting for the disk and the work of child processes.
        benchmark::RegisterBenchmark(contender->benchmarkName.c_str(),
                                     [w, merge, replaced](benchmark::State &state) {
                                         // Set on every run and not restored, since interleaved
                                         // runs of other workloads change it in between.
                                         std::filesystem::current_path(w->folder);
                                         if (!replaced) {
                                             unlink(w->output.c_str());
                                         }
                                         TimedMerge::run(state, *merge, w->inputs, w->output);
                                         state.SetBytesProcessed(static_cast<int64_t>(w->bytes));
                                     })
            ->Iterations(1)
            ->Repetitions(options_.repetitions(workload.repetitions))
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        contenders_.push_back(std::move(contender));
    }
}

void EngineBench::addRows(const Workload &workload) {
    // In the full set the 1 GiB workloads show a rate and the small files a time. In a smoke run
    // the largest total is 8 MiB, so all show times.
    const std::string show = workload.bytes >= 64 * kMiB ? "rate" : "time";
    // Must give the same text as benchmarkName in checkAndRegister, including the contender's own
    // name.
    auto name = [&](const std::string &contender, bool replaced) {
        return "engine/" + workload.label + "/" + outputKind(replaced) + "/" + contender;
    };
    auto versus = [&](int mode, bool replaced, const std::string &reference, bool goal) {
        TableRows::Row row;
        row.group = "1 engine";
        row.title = workload.label + ", " + outputKind(replaced) + ": " + engineName(mode) +
                    " vs " + reference;
        row.measured = name(engineName(mode), replaced);
        row.reference = name(reference, replaced);
        row.show = show;
        if (goal) {
            row.ratioAtMost = kGoal;
            row.goalText = "<= 1.05";
        }
        rows_.add(row);
    };
    for (bool replaced : {false, true}) {
        for (int mode : {0, 1}) {
            const std::string m = " mode " + std::to_string(mode);
            // Each workload has a goal against either the bare loop or the one with the fewest
            // calls, chosen by bareGoal, and always one against the loop with the same calls.
            versus(mode, replaced, loopName(LoopKind::Bare) + m, workload.bareGoal);
            versus(mode, replaced, loopName(LoopKind::FewestCalls) + m, !workload.bareGoal);
            versus(mode, replaced, loopName(LoopKind::SameCalls) + m, true);
        }
    }
    // These two are registered for a new output only, and are shown for comparison without a goal.
    versus(0, false, "cat", false);
    versus(1, false, "tail -n +1", false);
}
