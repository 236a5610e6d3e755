/*
 * Times the merge contenders on a few shapes of input, from one large file to many empty ones, and
 * turns the timings into table rows. Each workload is first shrunk to the free disk space, then
 * written, read into the page cache, merged once untimed to check the outputs, and merged again
 * for the timed repetitions. Contenders, digests and timings share one index, the enum below, so
 * the order in which the contenders are made must match it. Errors and notes go to the table, and
 * a wrong output does not stop the run.
 */
#include "EngineThroughputBench.h"

#include "EngineContender.h"
#include "EngineSyscallLoop.h"
#include "InputFileSet.h"
#include "MinimalSyscallLoop.h"
#include "OutputDigest.h"
#include "RotatedTiming.h"
#include "Samples.h"
#include "ToolContender.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t kMiB = 1ULL << 20;

// A folder that cannot be queried counts as full, which shrinks the large workloads to 1 MiB per
// file instead of stopping the run.
std::uint64_t freeBytes(const std::string &folder) {
    struct statvfs vfs {};
    if (statvfs(folder.c_str(), &vfs) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

// A unit is used only when it divides the size evenly: 2097152 gives "2 MiB", while 1536 stays
// "1536 B".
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

// Below 64 MiB the rate is left out, and the test for a positive time keeps the division valid.
std::string timeWithRate(double seconds, std::uint64_t bytes) {
    std::string text = ResultTable::milliseconds(seconds);
    if (bytes >= 64 * kMiB && seconds > 0.0) {
        text +=
            " (" + ResultTable::number(static_cast<double>(bytes) / kMiB / seconds, 0) + " MiB/s)";
    }
    return text;
}

// The contenders, in the order of the first repetition.
enum Contender { Engine0, Limit0, Fewest0, Cat, Engine1, Limit1, Fewest1, Tail, kContenders };

// The positions must follow the enum above: digests and times are looked up by its values, so a
// contender inserted in only one of the two places would shift every later comparison.
std::vector<std::unique_ptr<MergeContender>> makeContenders() {
    std::vector<std::unique_ptr<MergeContender>> all;
    all.push_back(std::make_unique<EngineContender>(0));
    all.push_back(std::make_unique<EngineSyscallLoop>(0));
    all.push_back(std::make_unique<MinimalSyscallLoop>(0));
    all.push_back(std::make_unique<ToolContender>(std::vector<std::string>{"cat"}));
    all.push_back(std::make_unique<EngineContender>(1));
    all.push_back(std::make_unique<EngineSyscallLoop>(1));
    all.push_back(std::make_unique<MinimalSyscallLoop>(1));
    all.push_back(std::make_unique<ToolContender>(std::vector<std::string>{"tail", "-n", "+1"}));
    return all;
}

} // namespace

void EngineThroughputBench::run(const std::string &workFolder) {
    std::vector<Workload> workloads;
    if (options_.smoke) {
        workloads = {
            {"", 1, 8 * kMiB, 1}, {"", 4, 2 * kMiB, 1}, {"", 256, 1024, 1}, {"", 256, 0, 1}};
    } else {
        workloads = {{"", 1, 1024 * kMiB, 5},
                     {"", 16, 64 * kMiB, 5},
                     {"", 32767, 1024, 7},
                     {"", 32767, 0, 7}};
    }
    // Only one workload and one output exist at a time: the largest input
    // set plus its mode 1 output must fit, with some room to spare.
    const std::uint64_t available = freeBytes(workFolder);
    bool shrunk = false;
    for (Workload &workload : workloads) {
        // Halving goes on until inputs, output and 256 MiB of room fit. One file of 1024 MiB needs
        // 2304 MiB; with 2000 MiB free it becomes 512 MiB, which needs 1280. Files of 1 MiB or
        // less are left as they are, whatever the free space.
        while (workload.size > kMiB &&
               2 * workload.count * workload.size + 256 * kMiB > available) {
            workload.size /= 2;
            shrunk = true;
        }
        // The label is made after the halving, so that it names the size really used.
        workload.label = std::to_string(workload.count) + " x " + sizeLabel(workload.size);
    }
    if (shrunk) {
        table_.note("Engine workloads were made smaller to fit the free space under " +
                    options_.tmpParent + " (" + std::to_string(available / kMiB) + " MiB).");
    }
    for (const Workload &workload : workloads) {
        runWorkload(workload, workFolder);
    }
    table_.note("Engine group: the inputs are read once before timing, so every contender reads "
                "them from a warm page cache (the same state for all); each output is deleted "
                "before each run, so nobody pays for emptying an earlier one. The contenders run "
                "in alternating order, rotated each repetition; the figures are medians, and a "
                "ratio is the median of the "
                "ratios within each repetition. Every "
                "contender gets the inputs by the same relative names (./f00000.dat) and writes "
                "one output file on the same file system. cat and tail run as processes and pay "
                "about a millisecond for their start.");
}

void EngineThroughputBench::runWorkload(const Workload &workload, const std::string &workFolder) {
    std::fprintf(stderr, "ravelox-bench: engine, %s: writing inputs\n", workload.label.c_str());
    const std::string folder = workFolder + "/inputs";
    std::filesystem::create_directories(folder);
    InputFileSet::create(folder, workload.count, workload.size);
    sync(); // no write-back of the inputs while the contenders run
    // Every contender gets the inputs by short relative names: 32767 full
    // paths would not fit on the command line of cat.
    const std::filesystem::path startFolder = std::filesystem::current_path();
    // This changes the folder of the whole process, and the output path below is used while it
    // holds, so workFolder has to be absolute.
    std::filesystem::current_path(folder);
    // The files are named again relative to the new folder, as ./f00000.dat and so on; these
    // 12-byte names are what mode 1 writes and what totalPathBytes() counts.
    const InputFileSet inputs = InputFileSet::existing(".", workload.count, workload.size);
    inputs.warm();
    const std::string output = workFolder + "/output";

    auto contenders = makeContenders();
    const std::uint64_t expected0 = inputs.totalBytes();
    // Mode 1 adds 34 bytes before the path and 36 after it, hence 70 per file. For 4 files of 2
    // MiB that is 8388608 + 280 + 48 = 8388936 bytes.
    const std::uint64_t expected1 = expected0 + 70 * workload.count + inputs.totalPathBytes();

    // A first, untimed round checks every output and warms what is left.
    auto failed = [&](std::size_t which) {
        table_.error(contenders[which]->name() + " failed on " + workload.label);
    };
    const std::vector<OutputDigest> digests =
        RotatedTiming::untimedRound(contenders, inputs.paths(), output, failed);
    // The engine's digest is the reference within each mode; its own size is checked against the
    // computed one, so that a mistake shared by all would still show in the length.
    auto expectSame = [&](int which, int reference) {
        if (!(digests[which] == digests[reference])) {
            table_.error(contenders[which]->name() + " wrote another output than " +
                         contenders[reference]->name() + " on " + workload.label);
        }
    };
    if (digests[Engine0].size != expected0) {
        table_.error("engine mode 0 wrote " + std::to_string(digests[Engine0].size) +
                     " bytes instead of " + std::to_string(expected0) + " on " + workload.label);
    }
    if (digests[Engine1].size != expected1) {
        table_.error("engine mode 1 wrote " + std::to_string(digests[Engine1].size) +
                     " bytes instead of " + std::to_string(expected1) + " on " + workload.label);
    }
    expectSame(Limit0, Engine0);
    expectSame(Fewest0, Engine0);
    expectSame(Cat, Engine0);
    expectSame(Limit1, Engine1);
    expectSame(Fewest1, Engine1);
    // tail puts its own headers between the files, so its output cannot equal mode 1's; only a
    // lower bound on its size is checked.
    if (digests[Tail].size < expected0) {
        table_.error("tail wrote too little on " + workload.label);
    }

    std::fprintf(stderr, "ravelox-bench: engine, %s: %d repetitions\n", workload.label.c_str(),
                 workload.repetitions);
    const std::vector<Samples> times =
        RotatedTiming::run(contenders, inputs.paths(), output, workload.repetitions, failed);
    // The process leaves the inputs folder before that folder is removed.
    std::filesystem::current_path(startFolder);
    std::filesystem::remove_all(folder);

    const std::uint64_t bytes = inputs.totalBytes();
    auto median = [&](int which) { return times[which].median(); };
    // The ratio is taken within each repetition, so it can differ from the quotient of the two
    // medians shown beside it.
    auto pairedRatio = [&](int engine, int reference) {
        return RotatedTiming::pairedRatio(times[engine], times[reference]);
    };
    auto versus = [&](int engine, int reference, bool withGoal) {
        const double ratio = pairedRatio(engine, reference);
        table_.add({"1 engine",
                    workload.label + ": " + contenders[engine]->name() + " vs " +
                        contenders[reference]->name(),
                    timeWithRate(median(engine), bytes), timeWithRate(median(reference), bytes),
                    ResultTable::ratio(ratio), withGoal ? "<= 1.05" : "-",
                    withGoal ? ResultTable::goalStatus(ratio <= 1.05) : "info"});
    };
    // Only the comparisons with the same system calls carry the goal of 1.05; the others are for
    // information.
    versus(Engine0, Limit0, true);
    versus(Engine1, Limit1, true);
    versus(Engine0, Cat, false);
    versus(Engine1, Tail, false);
    versus(Engine0, Fewest0, false);
}
