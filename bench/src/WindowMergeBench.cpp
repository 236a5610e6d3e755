#include "WindowMergeBench.h"

#include "EngineContender.h"
#include "InputFileSet.h"
#include "OutputDigest.h"
#include "RotatedTiming.h"
#include "Samples.h"
#include "WindowMergeContender.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t kMiB = 1ULL << 20;

struct Workload {
    std::string label;
    std::size_t count;
    std::uint64_t size;
    int repetitions;
};

enum Contender { Worker, UiThread, Direct, kContenders };

} // namespace

void WindowMergeBench::run(const std::string &workFolder) {
    const std::vector<Workload> workloads =
        options_.smoke
            ? std::vector<Workload>{{"1 x 8 MiB", 1, 8 * kMiB, 1}, {"512 x 1 KiB", 512, 1024, 1}}
            : std::vector<Workload>{{"1 x 1 GiB", 1, 1024 * kMiB, 7},
                                    {"32767 x 1 KiB", 32767, 1024, 15}};
    std::vector<std::unique_ptr<MergeContender>> contenders;
    contenders.push_back(std::make_unique<WindowMergeContender>(false));
    contenders.push_back(std::make_unique<WindowMergeContender>(true));
    contenders.push_back(std::make_unique<EngineContender>(0));

    for (const Workload &workload : workloads) {
        std::fprintf(stderr, "ravelox-bench: window merge, %s: writing inputs\n",
                     workload.label.c_str());
        const std::string folder = workFolder + "/inputs";
        std::filesystem::create_directories(folder);
        InputFileSet::create(folder, workload.count, workload.size);
        sync();
        const InputFileSet inputs = InputFileSet::existing(folder, workload.count, workload.size);
        inputs.warm();
        const std::string output = workFolder + "/output";

        // An untimed round checks the outputs and fills the windows' lists.
        auto failed = [&](std::size_t which) {
            table_.error(contenders[which]->name() + " failed on " + workload.label);
        };
        const std::vector<OutputDigest> digests =
            RotatedTiming::untimedRound(contenders, inputs.paths(), output, failed);
        for (int which : {Worker, UiThread}) {
            if (!(digests[which] == digests[Direct]) ||
                digests[which].size != inputs.totalBytes()) {
                table_.error(contenders[which]->name() + " wrote a wrong output on " +
                             workload.label);
            }
        }

        std::fprintf(stderr, "ravelox-bench: window merge, %s: %d repetitions\n",
                     workload.label.c_str(), workload.repetitions);
        const std::vector<Samples> times =
            RotatedTiming::run(contenders, inputs.paths(), output, workload.repetitions, failed);
        std::filesystem::remove_all(folder);

        auto row = [&](int measured, int reference, bool withGoal) {
            const double ratio = RotatedTiming::pairedRatio(times[measured], times[reference]);
            table_.add({"5 window merge",
                        workload.label + ": " + contenders[measured]->name() + " vs " +
                            contenders[reference]->name(),
                        ResultTable::milliseconds(times[measured].median()),
                        ResultTable::milliseconds(times[reference].median()),
                        ResultTable::ratio(ratio), withGoal ? "<= 1.05" : "-",
                        withGoal ? ResultTable::goalStatus(ratio <= 1.05) : "info"});
        };
        row(Worker, UiThread, true);
        row(Worker, Direct, false);
        row(UiThread, Direct, false);
    }
    table_.note("Window merge group: offscreen Qt, mode 0, overwrite ticked, each output deleted "
                "before each run; the list is filled by a drop before timing, and the timing is "
                "the click's handler from start to end. With the worker thread the window's "
                "event loop runs during the merge and the progress dialog shows after 0.5 s, "
                "sampling the output's size ten times a second. Medians; a ratio is the median "
                "of the ratios within each repetition, the contenders in rotated order.");
}
