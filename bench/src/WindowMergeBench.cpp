/*
 * Prepares three merge workloads (one big file, very many tiny ones, a split set), each with its
 * own inputs, output path and contenders. For each of them the inputs are written, every contender
 * merges once untimed and has its output's digest checked, and then the timed benchmarks and the
 * rows comparing them are registered. The registered functions keep raw pointers to the workloads
 * and contenders, which workloads_ owns, so this object must live until the benchmarks have run.
 */
#include "WindowMergeBench.h"

#include "EngineContender.h"
#include "InputFileSet.h"
#include "OutputCheck.h"
#include "TimedMerge.h"
#include "ToolContender.h"
#include "WindowMergeContender.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr std::uint64_t kMiB = 1ULL << 20;

} // namespace

void WindowMergeBench::prepare() {
    // A Workload owns unique_ptrs and cannot be copied, which rules out an initializer list of
    // them; the elements are made empty and then assigned by move.
    const std::vector<Workload> sizes = [&] {
        std::vector<Workload> all(3);
        all[0] = {"1 x 1 GiB", 1, 1024 * kMiB, 7, false, {}, {}, {}};
        all[1] = {"32767 x 1 KiB", 32767, 1024, 15, false, {}, {}, {}};
        // The full sizes come to 1 GiB, just under 32 MiB and 1000 MiB of input; the short middle
        // one gets the most repetitions.
        all[2] = {"split set of 200 x 5 MiB", 200, 5 * kMiB, 7, true, {}, {}, {}};
        if (options_.smoke) {
            all[0] = {"1 x 8 MiB", 1, 8 * kMiB, 1, false, {}, {}, {}};
            all[1] = {"512 x 1 KiB", 512, 1024, 1, false, {}, {}, {}};
            all[2] = {"split set of 4 x 1 MiB", 4, kMiB, 1, true, {}, {}, {}};
        }
        return all;
    }();
    for (const Workload &size : sizes) {
        // Each workload has its own heap allocation, so its address stays the same when workloads_
        // grows; the benchmarks registered in prepareWorkload rely on that.
        auto workload = std::make_unique<Workload>();
        workload->label = size.label;
        workload->count = size.count;
        workload->size = size.size;
        workload->repetitions = size.repetitions;
        workload->splitSet = size.splitSet;
        // The number of workloads already stored numbers the folder: window-0, window-1, window-2.
        prepareWorkload(*workload, options_.work + "/window-" + std::to_string(workloads_.size()));
        workloads_.push_back(std::move(workload));
    }
    rows_.note("Window group: offscreen Qt, mode 0, overwrite ticked, each output deleted and a "
               "sync made before each run, untimed; the list is filled by a drop before timing, "
               "and the timing is the click's handler from start to end. With the worker "
               "thread the window's event loop runs during the merge and the progress dialog "
               "shows after 0.5 s, sampling the output's size ten times a second; on the UI "
               "thread the window's form calls the engine's binding itself. Medians, "
               "interleaved; a ratio is the median of the ratios of the same repetition.");
}

void WindowMergeBench::prepareWorkload(Workload &workload, const std::string &folder) {
    std::fprintf(stderr, "ravelox-bench: window merge, %s: writing inputs\n",
                 workload.label.c_str());
    std::filesystem::create_directories(folder);
    workload.inputs = InputFileSet::create(folder, workload.count, workload.size).paths();
    // The output lies beside the input folder, not in it, as in window-0.out.
    workload.output = folder + ".out";
    sync();
    if (workload.splitSet) {
        // The order of the contenders is fixed here, as the rows at the end pick them by index: 0
        // is the window, 1 is cat.
        workload.contenders.push_back(
            std::make_unique<WindowMergeContender>(false, WindowMergeContender::Drop::EachMerge));
        workload.contenders.push_back(
            std::make_unique<ToolContender>(std::vector<std::string>{"cat"}));
    } else {
        // Here 0 is the window with the worker thread, 1 the window on the UI thread and 2 the
        // engine alone.
        workload.contenders.push_back(std::make_unique<WindowMergeContender>(false));
        workload.contenders.push_back(std::make_unique<WindowMergeContender>(true));
        workload.contenders.push_back(std::make_unique<EngineContender>(0));
    }

    // An untimed round checks the outputs and fills the windows' lists.
    const QByteArray expected = OutputCheck::expectedDigest(workload.inputs, 0);
    std::vector<std::string> names;
    for (const auto &contender : workload.contenders) {
        // All contenders write to the same path. Without this, one that wrote nothing could pass
        // the check with the output of the one before it.
        unlink(workload.output.c_str());
        if (!contender->merge(workload.inputs, workload.output) ||
            OutputCheck::digestOfFile(workload.output) != expected) {
            // The error does not stop the preparation: the benchmark is still registered, and the
            // run as a whole ends as failed.
            rows_.error(contender->name() + " wrote a wrong output on " + workload.label);
        }
        names.push_back("window merge/" + workload.label + "/" + contender->name());
        const Workload *w = &workload;
        MergeContender *merge = contender.get();
        benchmark::RegisterBenchmark(names.back().c_str(),
                                     [w, merge](benchmark::State &state) {
                                         // The library calls this function once for each
                                         // repetition, with a single iteration, so every timed
                                         // merge creates its output anew instead of emptying an
                                         // old one.
                                         unlink(w->output.c_str());
                                         TimedMerge::run(state, *merge, w->inputs, w->output);
                                     })
            ->Iterations(1)
            ->Repetitions(options_.repetitions(workload.repetitions))
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    // Both indices count into contenders and names, which run in parallel. A goal of 1.05 lets the
    // measured one take 5% longer: 2100 ms against 2000 ms just meets it.
    auto row = [&](std::size_t measured, std::size_t reference, bool goal) {
        TableRows::Row r;
        r.group = "5 window merge";
        r.title = workload.label + ": " + workload.contenders[measured]->name() + " vs " +
                  workload.contenders[reference]->name();
        r.measured = names[measured];
        r.reference = names[reference];
        if (goal) {
            r.ratioAtMost = 1.05;
            r.goalText = "<= 1.05";
        }
        rows_.add(r);
    };
    // A split set has only two contenders, so index 2 below would be out of range.
    if (workload.splitSet) {
        row(0, 1, false);
        return;
    }
    row(0, 1, true);
    row(0, 2, true);
    // The UI-thread window against the bare engine is shown without a goal.
    row(1, 2, false);
}
