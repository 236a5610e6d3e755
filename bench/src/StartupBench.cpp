/*
 * Measures how long programs take from launch to their first painted frame, and how much memory
 * the window needs, on an Xvfb that the object starts for itself. prepare() brings up the server
 * and the watcher, then registers benchmark cases and adds the table rows that compare them by
 * name. The cases run after registration, through lambdas that hold this object's pointer, so it
 * has to stay alive until they have run. Each repetition launches a fresh process: startOnce() for
 * start-up times, the --memory-probe child for memory.
 */
#include "StartupBench.h"

#include "FirstFrameWatcher.h"
#include "ListFileSet.h"
#include "MemoryProbe.h"
#include "PeakMemory.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <tuple>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Skips command[0], which QProcess takes separately as the program: {bare, "--label"} gives just
// "--label".
QStringList argumentsOf(const std::vector<std::string> &command) {
    QStringList arguments;
    for (std::size_t i = 1; i < command.size(); ++i) {
        arguments << QString::fromStdString(command[i]);
    }
    return arguments;
}

// Asks with SIGTERM first and kills after 2 s, so a stuck process costs at most about 4 s. For a
// process that has already ended, the calls do nothing and the waits return at once.
void stop(QProcess &process) {
    process.terminate();
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

} // namespace

// Both references are kept, not copied, so the options and the rows must outlive this object.
StartupBench::StartupBench(const BenchOptions &options, TableRows &rows)
    : options_(options), rows_(rows) {}

StartupBench::~StartupBench() {
    // The watcher was given this server's display, so it goes before the server is stopped.
    watcher_.reset();
    if (server_.state() != QProcess::NotRunning) {
        stop(server_);
    }
}

// The server picks a free display itself and names it on its output.
bool StartupBench::startServer() {
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(10000)) {
        return false;
    }
    // The number may arrive in pieces, so reading goes on until its newline or until 10 s pass
    // without output. "99\n" becomes the display ":99".
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(10000)) {
        number += server_.readAllStandardOutput();
    }
    if (number.trimmed().isEmpty()) {
        stop(server_);
        return false;
    }
    display_ = number.trimmed().prepend(':').toStdString();
    return true;
}

// Overrides the caller's DISPLAY and Qt platform, so that the children draw on the private Xvfb
// and not on the desktop the benchmark was started from.
QProcessEnvironment StartupBench::displayEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// Needs watcher_ to be set, so it may run only after prepare() has created it. The result's
// seconds are filled in even when no frame was painted; callers must look at painted first.
StartupBench::Start StartupBench::startOnce(const std::vector<std::string> &command) {
    Start start;
    watcher_->reset();
    QProcess child;
    child.setProcessEnvironment(displayEnvironment());
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const double launched = FirstFrameWatcher::now();
    child.start(QString::fromStdString(command.front()), argumentsOf(command));
    // The callback tells the watcher whether the child still runs, so a crash need not cost the
    // full 20 s. waitForFinished(0) makes QProcess notice an exit without an event loop; it also
    // returns false for a process already known to have ended, hence the state check before it.
    const FirstFrameWatcher::Frame frame = watcher_->waitForFirstFrame(
        20.0, [&] { return child.state() != QProcess::NotRunning && !child.waitForFinished(0); });
    // Let the program finish what its first frame started before it is ended,
    // so that the peak memory of its start-up is complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Read before stop(), because the child's /proc entry goes away with the process.
    start.peakMemory = peakMemoryOf(std::to_string(child.processId()));
    stop(child);
    start.painted = frame.painted;
    start.seconds = frame.paintedAt - launched;
    // Without a map time the result is 0, not a large negative difference.
    start.mappedSeconds = frame.mappedAt > 0.0 ? frame.mappedAt - launched : 0.0;
    return start;
}

// Without a server nothing can be measured, the memory probe included, as its window needs the
// display too. Without DAMAGE only the start-up cases drop out, and the memory cases are still
// registered.
void StartupBench::prepare() {
    TableRows::Row missing;
    missing.group = "4 start-up";
    missing.notMeasured = true;
    if (!startServer()) {
        missing.title = "Xvfb could not be started: start-up and memory not measured";
        rows_.add(missing);
        return;
    }
    watcher_ = std::make_unique<FirstFrameWatcher>(display_);
    if (watcher_->usable()) {
        registerStarts();
    } else {
        missing.title = "the X server has no DAMAGE extension: start-up not measured";
        rows_.add(missing);
    }
    registerMemory();
}

void StartupBench::registerStarts() {
    const std::string bare = options_.binDir + "/ravelox-bench-bare-window";
    const std::vector<std::pair<std::string, std::vector<std::string>>> programs = {
        {"startup/ravelox", {options_.binDir + "/ravelox"}},
        {"startup/the bare window", {bare}},
        {"startup/the labelled window", {bare, "--label"}}};
    std::fprintf(stderr, "ravelox-bench: start-up on %s\n", display_.c_str());
    for (const auto &[name, command] : programs) {
        // One untimed start of each fills the caches that every later start finds.
        startOnce(command);
        // The command is copied into the lambda, since the programs vector is gone by the time the
        // benchmark runs.
        benchmark::RegisterBenchmark(name.c_str(),
                                     [this, command = command](benchmark::State &state) {
                                         Start start;
                                         for (auto _ : state) {
                                             start = startOnce(command);
                                             // Only the launch-to-frame time is reported; the 100
                                             // ms pause and the stopping of the child stay out of
                                             // it.
                                             state.SetIterationTime(start.seconds);
                                         }
                                         if (!start.painted) {
                                             state.SkipWithError("no painted window within 20 s");
                                             return;
                                         }
                                         state.counters["mapped"] = start.mappedSeconds;
                                         state.counters["peak_memory"] = start.peakMemory;
                                     })
            ->Iterations(1)
            ->Repetitions(options_.repetitions(11))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // Adds one comparison with ravelox as the measured side. The names must match the registered
    // benchmarks, and value must be "time" or a counter set above; only a row with a goal gets the
    // 1.10 limit, which a reference of 200 ms turns into 220 ms.
    auto row = [&](const std::string &title, const std::string &reference, const std::string &value,
                   const std::string &show, bool goal) {
        TableRows::Row r;
        r.group = "4 start-up";
        r.title = title;
        r.measured = "startup/ravelox";
        r.reference = reference;
        r.value = value;
        r.show = show;
        if (goal) {
            r.ratioAtMost = 1.10;
            r.goalText = "<= 1.10x";
        }
        rows_.add(r);
    };
    // Against the window with one label: both pay for Qt's font set-up,
    // which every window that shows text needs.
    row("exec to first painted frame: ravelox vs Qt window with one label",
        "startup/the labelled window", "time", "time", true);
    row("exec to first painted frame: ravelox vs bare Qt window", "startup/the bare window", "time",
        "time", false);
    row("exec to window mapped: ravelox vs bare Qt window", "startup/the bare window", "mapped",
        "time", false);
    row("peak memory after start-up: ravelox vs bare Qt window", "startup/the bare window",
        "peak_memory", "bytes", false);
    rows_.note("Start-up group: the programs start alike on one Xvfb (xcb platform, no window "
               "manager), interleaved, medians; the time runs from just before exec to the X "
               "server's first DAMAGE report for a new top-level window, i.e. the first frame "
               "drawn into it.");
}

void StartupBench::registerMemory() {
    const std::size_t count = options_.smoke ? 512 : 32767;
    std::fprintf(stderr, "ravelox-bench: creating %zu files for the memory probe\n", count);
    const std::string full = options_.work + "/dropped.txt";
    const std::string empty = options_.work + "/nothing.txt";
    ListFileSet(options_.work + "/memory", count).writeList(full);
    ListFileSet(options_.work + "/none", 0).writeList(empty);
    const std::string measured = "memory/window after a drop of " + std::to_string(count);
    const std::string reference = "memory/window with an empty list";
    const std::string history =
        measured + ", " + std::to_string(MemoryProbe::kSorts) + " sorts and a clear";
    // The list deduces one tuple type for its three elements, so the empty case spells its 0 as
    // std::size_t; a plain 0 would be an int and not compile.
    for (const auto &[name, list, expected, withHistory] :
         {std::tuple{measured, full, count, false},
          std::tuple{reference, empty, std::size_t{0}, false},
          std::tuple{history, full, count, true}}) {
        benchmark::RegisterBenchmark(
            name.c_str(),
            [this, list = list, expected = expected,
             withHistory = withHistory](benchmark::State &state) {
                std::size_t items = 0;
                double peak = 0.0;
                double added = 0.0;
                for (auto _ : state) {
                    QProcess probe;
                    probe.setProcessEnvironment(displayEnvironment());
                    probe.setStandardErrorFile(QProcess::nullDevice());
                    QStringList arguments{"--memory-probe", QString::fromStdString(list)};
                    if (withHistory) {
                        arguments << "--with-history";
                    }
                    probe.start(QString::fromStdString(options_.selfPath), arguments);
                    const bool ended = probe.waitForFinished(60000) && probe.exitCode() == 0;
                    // Reads the probe's numbers in the order it prints them. With no output all
                    // three keep their zeros.
                    std::istringstream(probe.readAllStandardOutput().toStdString()) >> items >>
                        peak >> added;
                    // Manual timing needs a value, but this one is only a marker: 0 for a probe
                    // that ended well, 1 for one that timed out or failed. The results travel in
                    // the counters.
                    state.SetIterationTime(ended ? 0.0 : 1.0);
                    if (!ended) {
                        stop(probe);
                    }
                }
                // The count alone cannot show a failure for the empty list, where 0 items are
                // expected and 0 is also what missing output leaves; the peak must be above zero
                // as well.
                if (items != expected || peak <= 0.0) {
                    state.SkipWithError("the memory probe failed");
                    return;
                }
                state.counters["peak_memory"] = peak;
                if (withHistory) {
                    state.counters["added_memory"] = added;
                }
            })
            ->Iterations(1)
            ->Repetitions(options_.repetitions(3))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    TableRows::Row row;
    row.group = "4 memory";
    row.title = "peak memory, window after a drop of " + std::to_string(count) +
                " files vs window with an empty list";
    row.measured = measured;
    row.reference = reference;
    row.value = "peak_memory";
    row.show = "bytes";
    // This goal is an absolute size in bytes, 60 * 1048576 = 62914560, unlike the start-up goal,
    // which is a ratio to the reference.
    row.measuredAtMost = 60.0 * kMiB;
    row.goalText = "<= 60 MiB";
    rows_.add(row);

    TableRows::Row undo;
    undo.group = "4 memory";
    undo.title = "resident memory that " + std::to_string(MemoryProbe::kSorts) +
                 " sorts and a clear of " + std::to_string(count) +
                 " files add for their undo; vs the window's peak after the drop";
    undo.measured = history;
    undo.reference = measured;
    undo.value = "added_memory";
    // The reference case runs without history and so sets no added_memory counter; its peak_memory
    // is named here instead.
    undo.referenceValue = "peak_memory";
    undo.show = "bytes";
    undo.measuredAtMost = 16.0 * kMiB;
    undo.goalText = "<= 16 MiB";
    rows_.add(undo);
}
