#include "StartupBench.h"

#include "ChildProcess.h"
#include "FirstFrameWatcher.h"
#include "Samples.h"
#include "Stopwatch.h"
#include "XvfbServer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

constexpr double kMiB = 1024.0; // in KiB, as getrusage reports

std::string mebibytes(double kib) {
    return ResultTable::number(kib / kMiB, 1) + " MiB";
}

std::vector<std::string> qtEnvironment(const std::string &display) {
    return {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"};
}

} // namespace

StartupBench::Start StartupBench::startOnce(FirstFrameWatcher &watcher,
                                            const std::vector<std::string> &command,
                                            const std::string &display) {
    Start start;
    watcher.reset();
    ChildProcess::Options options;
    options.environment = qtEnvironment(display);
    const double launched = Stopwatch::now();
    ChildProcess child(command, options);
    const FirstFrameWatcher::Frame frame =
        watcher.waitForFirstFrame(20.0, [&] { return child.stillRunning(); });
    // Let the program finish what its first frame started before it is ended,
    // so that the peak memory of its start-up is complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    start.maxRssKiB = child.peakRssKiB();
    child.stop();
    start.painted = frame.painted;
    start.seconds = frame.paintedAt - launched;
    start.mappedSeconds = frame.mappedAt > 0.0 ? frame.mappedAt - launched : 0.0;
    return start;
}

void StartupBench::run(const std::string &listPath, std::size_t listCount,
                       const std::string &emptyListPath) {
    XvfbServer server;
    if (!server.running()) {
        table_.add({"4 start-up", "Xvfb could not be started: start-up and memory not measured",
                    "-", "-", "-", "-", "n/a"});
        return;
    }
    FirstFrameWatcher watcher(server.display());
    if (!watcher.usable()) {
        table_.add({"4 start-up", "the X server has no DAMAGE extension: start-up not measured",
                    "-", "-", "-", "-", "n/a"});
    } else {
        const std::string bare = options_.binDir + "/ravelox-bench-bare-window";
        const std::vector<std::vector<std::string>> commands = {
            {options_.binDir + "/ravelox"}, {bare}, {bare, "--label"}};
        const char *const names[] = {"ravelox", "the bare window", "the labelled window"};
        const int repetitions = options_.smoke ? 1 : 11;
        std::fprintf(stderr, "ravelox-bench: start-up, %d repetitions on %s\n", repetitions,
                     server.display().c_str());
        // One untimed start of each fills the caches that every later start finds.
        for (const auto &command : commands) {
            startOnce(watcher, command, server.display());
        }
        const int programs = static_cast<int>(commands.size());
        std::vector<Samples> painted(commands.size()), mapped(commands.size()),
            rss(commands.size());
        for (int rep = 0; rep < repetitions; ++rep) {
            for (int k = 0; k < programs; ++k) {
                const int which = (k + rep) % programs;
                const Start start = startOnce(watcher, commands[which], server.display());
                if (!start.painted) {
                    table_.error(std::string(names[which]) +
                                 " showed no painted window within 20 s");
                    continue;
                }
                painted[which].add(start.seconds);
                mapped[which].add(start.mappedSeconds);
                rss[which].add(static_cast<double>(start.maxRssKiB));
            }
        }
        const bool complete = std::none_of(painted.begin(), painted.end(),
                                           [](const Samples &s) { return s.empty(); });
        if (complete) {
            auto versus = [&](const std::string &what, const std::vector<Samples> &samples,
                              int reference, bool goal, bool memory) {
                const double ratio = samples[0].median() / samples[reference].median();
                auto show = [&](double value) {
                    return memory ? mebibytes(value) : ResultTable::milliseconds(value);
                };
                table_.add({"4 start-up", what, show(samples[0].median()),
                            show(samples[reference].median()), ResultTable::ratio(ratio),
                            goal ? "<= 1.30x" : "-",
                            goal ? ResultTable::goalStatus(ratio <= 1.30) : "info"});
            };
            versus("exec to first painted frame: ravelox vs bare Qt window", painted, 1, true,
                   false);
            versus("exec to first painted frame: ravelox vs Qt window with one label", painted, 2,
                   false, false);
            versus("exec to window mapped: ravelox vs bare Qt window", mapped, 1, false, false);
            versus("peak memory after start-up: ravelox vs bare Qt window", rss, 1, false, true);
        }
        table_.note("Start-up group: the programs start alike on one Xvfb (xcb platform, no "
                    "window manager), alternating, medians of " +
                    std::to_string(repetitions) +
                    "; the time runs from just before exec to the X server's first DAMAGE "
                    "report for a new top-level window, i.e. the first frame drawn into it.");
    }
    measureMemory(server.display(), listPath, listCount, emptyListPath);
}

void StartupBench::measureMemory(const std::string &display, const std::string &listPath,
                                 std::size_t listCount, const std::string &emptyListPath) {
    const int repetitions = options_.smoke ? 1 : 3;
    auto probe = [&](const std::string &list, std::size_t expected, Samples &rss) {
        ChildProcess::Options options;
        options.environment = qtEnvironment(display);
        options.stdoutPath = list + ".count";
        const ChildProcess::Outcome outcome =
            ChildProcess::run({options_.selfPath, "--memory-probe", list}, options, 60.0);
        std::ifstream report(options.stdoutPath);
        std::size_t count = 0;
        long peakKiB = 0;
        report >> count >> peakKiB;
        if (!outcome.exited || outcome.exitCode != 0 || count != expected || peakKiB <= 0) {
            table_.error("the memory probe failed (items in the list: " + std::to_string(count) +
                         " of " + std::to_string(expected) + ")");
            return;
        }
        rss.add(static_cast<double>(peakKiB));
    };
    std::fprintf(stderr, "ravelox-bench: peak memory with %zu items\n", listCount);
    Samples full, empty;
    for (int rep = 0; rep < repetitions; ++rep) {
        probe(listPath, listCount, full);
        probe(emptyListPath, 0, empty);
    }
    if (full.empty() || empty.empty()) {
        return;
    }
    const double goalKiB = 60.0 * kMiB;
    table_.add({"4 memory",
                "peak memory, window after a drop of " + std::to_string(listCount) +
                    " files vs window with an empty list",
                mebibytes(full.median()), mebibytes(empty.median()),
                ResultTable::ratio(full.median() / empty.median()), "<= 60 MiB",
                ResultTable::goalStatus(full.median() <= goalKiB)});
}
