/*
 * Registers Google Benchmark cases for the list's drops and commands, and beside them the table
 * rows that compare one case with another. The object first creates the files and the window; then
 * each register function adds benchmarks under a string name and rows that refer to them by the
 * same string, so a name changed in one place must change in the other. The registered functions
 * run only later and refer to the window and file set held by this object, which must outlive the
 * benchmark run. Cases that drive the window go through one helper that keeps preparation and
 * checking out of the timed loop.
 */
#include "ListBench.h"

#include "ExchangePassSort.h"
#include "ListWindow.h"
#include "OverlayFolder.h"
#include "filesystem/DirectoryProbe.h"
#include "logic/NumberOrder.h"
#include "pathtext/PathCodec.h"
#include "pathtext/UriList.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>

namespace {

// Goals are in seconds. The text for this one, "<= 30 ms", is written out by hand where the
// command rows are made and has to be changed with it; the text for the drop goals is worked out
// from their values.
constexpr double kCommandGoal = 0.030;
constexpr double kDropGoal = 0.015;
constexpr double kSmallDropGoal = 0.001;

QByteArray uriListOf(const std::vector<std::u16string> &paths) {
    QByteArray list;
    for (const std::u16string &path : paths) {
        // Every URI, the last one too, ends in CR LF, the line ending of the text/uri-list format.
        list += UriList::fileUri(path) + "\r\n";
    }
    return list;
}

// One repetition per call: `setUp` untimed, then `command` and, unless the
// frame is left out, the window's settling timed, then `check` untimed.
void timed(benchmark::State &state, ListWindow &window, const std::function<void()> &setUp,
           const std::function<void()> &command, const std::function<bool()> &check,
           const char *whatWentWrong, bool withFrame = true) {
    // Runs once per call and not once per iteration, so a command that uses up its starting state,
    // such as a removal or a reset, is only measured properly with Iterations(1), as the callers
    // set it.
    setUp();
    for (auto _ : state) {
        command();
        if (withFrame) {
            window.settle();
        }
    }
    // Needed when the frame was left out of the timing: the check then still sees a window whose
    // deferred work is done. With a frame it is one more settling that no timing includes.
    window.settle();
    if (!check()) {
        state.SkipWithError(whatWentWrong);
    }
}

} // namespace

ListBench::ListBench(const BenchOptions &options, TableRows &rows)
    : options_(options), rows_(rows) {}

// Defined here and not in the header because the header only forward-declares ListWindow and
// OverlayFolder, and unique_ptr needs the complete types to delete them.
ListBench::~ListBench() = default;

void ListBench::prepare() {
    const std::size_t count = options_.smoke ? 512 : 32767;
    std::fprintf(stderr, "ravelox-bench: creating %zu files for the list\n", count);
    // Files and window must exist before the register functions are called: those read the paths
    // at once and bind references to the window.
    files_ = std::make_unique<ListFileSet>(options_.work + "/list", count);
    window_ = std::make_unique<ListWindow>();
    registerDrops();
    registerCommands();
    registerExchangePassSort();
    registerOverlayFolder();
    rows_.note("List group: mean path length " +
               std::to_string(static_cast<int>(files_->meanPathLength() + 0.5)) +
               " characters, all in one folder. Offscreen Qt; each command is timed with the "
               "window's event processing and one painted frame (grab) after it; medians, the "
               "benchmarks interleaved. The drops make a real directory test per path on real "
               "files; the stat row is the floor of one stat per path, and the listing row one "
               "reading of the folder on one thread (a drop reads a large ext4 folder in ranges "
               "side by side). The exchange-pass sort is timed on "
               "fewer texts and extrapolated quadratically.");
}

void ListBench::registerDrops() {
    const std::vector<std::u16string> dropped = files_->droppedPaths();
    const int n = static_cast<int>(dropped.size());
    const std::string all = std::to_string(n) + " files";
    const int repetitions = options_.repetitions(9);
    ListWindow &window = *window_;
    FormMain &form = window.form();

    auto drop = [&](const std::string &name, std::vector<std::u16string> paths) {
        benchmark::RegisterBenchmark(
            name.c_str(),
            [&window, &form, paths](benchmark::State &state) {
                std::vector<std::u16string> handedOver;
                // The check expects one row per path handed over, so the list must neither refuse
                // nor merge any of these files.
                const int expected = static_cast<int>(paths.size());
                timed(
                    state, window,
                    [&] {
                        // The reset is settled here, so that its own deferred work is not counted
                        // in the drop that follows.
                        form.CmdReset_Click();
                        window.settle();
                        // The copy of the paths is made untimed; the command then moves it into
                        // the window, so the timing holds the drop and not the copying of up to
                        // 32767 strings. The move empties the copy, another reason for a single
                        // iteration.
                        handedOver = paths;
                    },
                    [&] { window.drop(std::move(handedOver)); },
                    [&] { return window.count() == expected && window.proposedOutput(); },
                    "the drop did not fill the list");
            })
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    drop("list/drop of " + all, dropped);
    drop("list/drop of 1 file", {dropped.front()});

    auto dropEvent = [&](const std::string &name, int files, bool withFrame) {
        // Built once at registration and captured by value. Parsing the list belongs to the timed
        // drop event, but encoding the paths as URIs does not.
        const QByteArray uriList = uriListOf({dropped.begin(), dropped.begin() + files});
        benchmark::RegisterBenchmark(
            name.c_str(),
            [&window, &form, uriList, files, withFrame](benchmark::State &state) {
                timed(
                    state, window,
                    [&] {
                        form.CmdReset_Click();
                        window.settle();
                    },
                    [&] { window.dropOnList(uriList); },
                    [&] { return window.count() == files && window.proposedOutput(); },
                    "the drop event did not fill the list", withFrame);
            })
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    dropEvent("list/drop event of " + all, n, true);
    dropEvent("list/drop event of 1 file", 1, true);
    // What the drop itself costs, without the frame that any change of the
    // list pays for.
    dropEvent("list/drop event of 2 files, no frame", 2, false);

    // A reference into the file set, not a copy; the benchmark below captures it and reads it when
    // it runs, so files_ must not be replaced in between.
    const std::vector<std::string> &paths = files_->paths();
    benchmark::RegisterBenchmark(
        "list/one stat per path",
        [&paths](benchmark::State &state) {
            // Gives the stat results a use and serves as a check: the set holds plain files, so
            // the sum has to stay 0. A stat that fails also adds nothing.
            int directories = 0;
            for (auto _ : state) {
                struct stat st;
                for (const std::string &path : paths) {
                    directories += ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
                }
            }
            if (directories != 0) {
                state.SkipWithError("a dropped file is a directory");
            }
        })
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    // The folder read once on one thread: what the directory test of a drop
    // of all its files costs at least unless the folder is read in parts.
    const std::string folder = paths.front().substr(0, paths.front().rfind('/'));
    benchmark::RegisterBenchmark("list/one listing of the folder",
                                 [folder, n](benchmark::State &state) {
                                     long entries = 0;
                                     for (auto _ : state) {
                                         // A null result from opendir skips both the reading and
                                         // the closing; entries then stays 0 and the test after
                                         // the loop reports the failure.
                                         DIR *dir = ::opendir(folder.c_str());
                                         while (dir != nullptr && ::readdir(dir) != nullptr) {
                                             ++entries;
                                         }
                                         if (dir != nullptr) {
                                             ::closedir(dir);
                                         }
                                     }
                                     // A lower bound and not an equality, because readdir usually
                                     // also returns "." and "..": a folder of 512 files then gives
                                     // 514 entries.
                                     if (entries < n) {
                                         state.SkipWithError("the folder could not be read");
                                     }
                                 })
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    auto row = [&](const std::string &title, const std::string &measured,
                   const std::string &reference, double goal) {
        TableRows::Row r;
        r.group = "3 list";
        r.title = title;
        r.measured = measured;
        r.reference = reference;
        // A goal of 0 means the row only informs: neither the limit nor its text is set, and the
        // Row keeps its defaults.
        if (goal > 0.0) {
            r.measuredAtMost = goal;
            // Adding 0.5 before the cast rounds to whole milliseconds, so 0.015 gives 15.5 and
            // then "<= 15 ms". A goal with a fraction of a millisecond would be shown rounded,
            // while the limit keeps the exact value.
            r.goalText = "<= " + std::to_string(static_cast<int>(goal * 1000 + 0.5)) + " ms";
        }
        rows_.add(r);
    };
    row("drop of " + all + " into the empty list (sort, proposal); vs 1 file",
        "list/drop of " + all, "list/drop of 1 file", kDropGoal);
    row("drop event of " + all +
            " as text/uri-list (parse, directory test, sort, proposal); vs 1 file",
        "list/drop event of " + all, "list/drop event of 1 file", kDropGoal);
    row("drop event of 2 files from a folder of " + std::to_string(n) +
            " entries, without the painted frame; vs the drop of all of them",
        "list/drop event of 2 files, no frame", "list/drop event of " + all, kSmallDropGoal);
    // This row and the next have the whole drop as reference, so their ratio reads as a share of
    // the drop, and they carry no goal.
    row("drop: its directory test alone, one stat per path at " + std::to_string(n) +
            " items; vs the whole drop",
        "list/one stat per path", "list/drop of " + all, 0.0);
    row("drop: one listing of the folder (readdir) on one thread; vs the whole drop",
        "list/one listing of the folder", "list/drop of " + all, 0.0);
}

void ListBench::registerCommands() {
    const std::vector<std::u16string> dropped = files_->droppedPaths();
    const std::vector<std::u16string> one(dropped.begin(), dropped.begin() + 1);
    const std::vector<std::u16string> two(dropped.begin(), dropped.begin() + 2);
    const int n = static_cast<int>(dropped.size());
    const int repetitions = options_.repetitions(9);
    ListWindow &window = *window_;
    FormMain &form = window.form();

    // setUp receives the paths so that the same command can run on the full and on the smallest
    // list; check receives the number of items before the command, which is why a removal expects
    // items - 1.
    struct Command {
        std::string name;
        std::function<void(const std::vector<std::u16string> &)> setUp;
        std::function<void()> run;
        std::function<bool(int items)> check;
    };
    // These lambdas outlive this function inside the registered benchmarks. They may refer to
    // window and form, whose objects belong to window_, but must not use locals such as dropped or
    // n.
    const std::vector<Command> commands = {
        {"sort ascending",
         [&](const auto &paths) {
             // Sorting descending first makes the timed ascending sort start from the reverse of
             // its result, instead of from a list that may already be in order.
             window.fill(paths);
             form.CmdSort_Click(1);
             window.settle();
         },
         [&] { form.CmdSort_Click(0); },
         [&](int items) {
             // Compares only the first and last rows, which keeps the check cheap. With one item
             // both are the same row, and <= still holds.
             return window.count() == items && window.text(0) <= window.text(items - 1);
         }},
        {"sort descending", [&](const auto &paths) { window.fill(paths); },
         [&] { form.CmdSort_Click(1); },
         [&](int items) {
             return window.count() == items && window.text(0) >= window.text(items - 1);
         }},
        {"sort by number",
         [&](const auto &paths) {
             window.fill(paths);
             form.SortByNumber_Click(1);
             window.settle();
         },
         [&] { form.SortByNumber_Click(0); },
         [&](int items) {
             // less() is strict, so the expected answer depends on the size: with one item the row
             // is compared with itself and must give false, with more the first must come truly
             // before the last.
             return window.count() == items &&
                    NumberOrder::less(window.text(0), window.text(items - 1)) == (items > 1);
         }},
        {"move down",
         [&](const auto &paths) {
             window.fill(paths);
             // Positions count from 1, so this is the middle item: 32767 paths give 16384. Two
             // paths give 1, the upper item, which still has a place below it to move to.
             window.select(static_cast<int>(paths.size() + 1) / 2);
         },
         [&] { form.CmdDown_Click(); }, [&](int items) { return window.count() == items; }},
        {"move to top",
         [&](const auto &paths) {
             window.fill(paths);
             // The last item has the longest way to the top.
             window.select(static_cast<int>(paths.size()));
         },
         [&] { form.MoveToTop_Click(); }, [&](int items) { return window.count() == items; }},
        {"removal",
         [&](const auto &paths) {
             window.fill(paths);
             window.select(static_cast<int>(paths.size() + 1) / 2);
         },
         [&] { form.CmdDelete_Click(); }, [&](int items) { return window.count() == items - 1; }},
        {"reset", [&](const auto &paths) { window.fill(paths); }, [&] { form.CmdReset_Click(); },
         [&](int) { return window.count() == 0; }},
        // The descending order given back from the ascending one.
        {"undo of sort ascending",
         [&](const auto &paths) {
             // Two sorts, each settled, leave the ascending order on top of the descending one. A
             // single undo must then bring the descending order back, which the check looks for.
             window.fill(paths);
             form.CmdSort_Click(1);
             window.settle();
             form.CmdSort_Click(0);
             window.settle();
         },
         [&] { form.UndoListChange(); },
         [&](int items) {
             return window.count() == items && window.text(0) >= window.text(items - 1);
         }},
    };
    const std::string atN = " at " + std::to_string(n) + " items";
    for (const Command &command : commands) {
        // A move needs a place to move to.
        const bool moves = command.name.rfind("move", 0) == 0;
        // The choice rests on the command's name: only names that begin with "move" get two items.
        // A new command that needs a second item has to follow that naming or change this test.
        const std::vector<std::u16string> &small = moves ? two : one;
        const std::string smallLabel = moves ? " at 2 items" : " at 1 item";
        // Pointers avoid copying the vectors here, but they point to locals of this function; the
        // lambda below therefore copies the pointed-to paths, and the command too, for its later
        // run.
        for (const auto &[label, paths] :
             {std::pair{atN, &dropped}, std::pair{smallLabel, &small}}) {
            benchmark::RegisterBenchmark(
                ("list/" + command.name + label).c_str(),
                [&window, command, paths = *paths](benchmark::State &state) {
                    const int items = static_cast<int>(paths.size());
                    // The joined error text is a temporary that lives until this call returns,
                    // which is long enough because timed() reports the error before returning.
                    timed(
                        state, window, [&] { command.setUp(paths); }, command.run,
                        [&] { return command.check(items); },
                        ("the " + command.name + " went wrong").c_str());
                })
                ->Iterations(1)
                ->Repetitions(repetitions)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
        TableRows::Row row;
        row.group = "3 list";
        row.title = command.name + atN + "; vs" + smallLabel;
        row.measured = "list/" + command.name + atN;
        row.reference = "list/" + command.name + smallLabel;
        row.measuredAtMost = kCommandGoal;
        row.goalText = "<= 30 ms";
        rows_.add(row);
    }
}

// The exchange passes on a part of the same texts, in the order the
// ascending sort meets them (descending), scaled up quadratically.
void ListBench::registerExchangePassSort() {
    const std::vector<std::u16string> dropped = files_->droppedPaths();
    const std::size_t n = dropped.size();
    // The sort's cost grows with the square of the count, so at most 4096 texts are sorted (256 in
    // a smoke run), and never more than there are.
    const std::size_t part = std::min<std::size_t>(n, options_.smoke ? 256 : 4096);
    std::vector<std::u16string> texts(dropped.begin(), dropped.begin() + part);
    // Descending order is the worst start for an ascending exchange sort, as every pair of
    // different texts is the wrong way round.
    std::sort(texts.begin(), texts.end(), std::greater<>());
    // The measured time is multiplied by this twice. A smoke run has 512 / 256 = 2, so a factor of
    // 4; the full run has 32767 / 4096, just under 8, so a factor of nearly 64.
    const double scale = static_cast<double>(n) / static_cast<double>(part);
    const std::string name = "list/exchange-pass sort of " + std::to_string(part) + " texts";
    benchmark::RegisterBenchmark(name.c_str(),
                                 [texts, scale](benchmark::State &state) {
                                     std::vector<std::u16string> sorting = texts;
                                     long passes = 0;
                                     // A clock of its own, because the extrapolated counter needs
                                     // the elapsed seconds inside the function. It is read before
                                     // the order is checked, so the check is not multiplied into
                                     // the result.
                                     QElapsedTimer clock;
                                     clock.start();
                                     for (auto _ : state) {
                                         passes = ExchangePassSort::sort(sorting, 0);
                                     }
                                     const double seconds =
                                         static_cast<double>(clock.nsecsElapsed()) * 1e-9;
                                     if (!std::is_sorted(sorting.begin(), sorting.end())) {
                                         state.SkipWithError("the exchange-pass sort did not sort");
                                     }
                                     state.counters["passes"] = static_cast<double>(passes);
                                     state.counters["extrapolated"] = seconds * scale * scale;
                                 })
        ->Iterations(1)
        ->Repetitions(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    TableRows::Row row;
    row.group = "3 list";
    row.title = "sort ascending vs exchange-pass sort of the same texts at " + std::to_string(n) +
                " items (" + std::to_string(part) + " texts, x (" + std::to_string(n) + "/" +
                std::to_string(part) + ")^2)";
    row.measured = "list/sort ascending at " + std::to_string(n) + " items";
    row.reference = name;
    // The name of the counter set above: the row takes this value instead of the benchmark's own
    // time, which covers only the part.
    row.referenceValue = "extrapolated";
    rows_.add(row);
}

// A few paths of a large merged overlay folder, whose size is its small upper
// folder's: the directory test, told them ahead as a drop tells it, against
// one stat per path. Reading the folder would build its whole merged listing.
void ListBench::registerOverlayFolder() {
    const int entries = options_.smoke ? 2000 : 20000;
    constexpr int kAsked = 64;
    const std::string title = std::to_string(kAsked) + " paths from a merged overlay folder of " +
                              std::to_string(entries) + " entries";
    std::fprintf(stderr, "ravelox-bench: mounting an overlay of %d entries\n", entries);
    // Held in a member because the benchmarks read the folder long after this function has
    // returned.
    overlay_ = std::make_unique<OverlayFolder>(options_.work, entries);
    // Without a mount, the table gets a row that gives the reason, no benchmark is registered and
    // the remaining groups go on as usual.
    if (!overlay_->refusal().empty()) {
        TableRows::Row missing;
        missing.group = "3 list";
        missing.notMeasured = true;
        missing.title =
            title + ": not measured, the overlay cannot be mounted (" + overlay_->refusal() + ")";
        rows_.add(missing);
        return;
    }
    std::vector<std::string> paths;
    std::vector<std::u16string> texts;
    for (int i = 0; i < kAsked; ++i) {
        // Spreads the 64 paths over the folder: 20000 / 64 = 312, so the numbers run 0, 312, 624
        // up to 19656. In a smoke run the step is 31 and the last number 1953.
        paths.push_back(overlay_->merged() + "/entry-" + std::to_string(i * (entries / kAsked)));
        texts.push_back(PathCodec::decodeToUtf16(QByteArray::fromStdString(paths.back())));
    }
    const int repetitions = options_.repetitions(9);
    const std::string measured = "list/directory test of " + title;
    const std::string reference = "list/one stat per path of " + title;
    benchmark::RegisterBenchmark(
        measured.c_str(),
        [paths, texts](benchmark::State &state) {
            std::vector<QByteArray> bytes;
            for (const std::string &path : paths) {
                bytes.push_back(QByteArray::fromStdString(path));
            }
            std::vector<char> answers(bytes.size());
            bool listed = false;
            for (auto _ : state) {
                // A new probe in each iteration, so that nothing one has learned makes the next
                // one cheaper; telling it the paths ahead is part of the timed cost.
                DirectoryProbe probe;
                probe.expect(texts);
                for (std::size_t i = 0; i < bytes.size(); ++i) {
                    answers[i] = probe.directoryTest(bytes[i]) == DirectoryTest::Directory;
                }
                // Stays true once any of the iterations has read the folder, so the label below
                // shows even a single listing.
                listed = listed || probe.holdsListing();
            }
            // Compares the answers of the last iteration with stat, after the timing. A path that
            // stat cannot examine counts as no directory.
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                struct stat st;
                if (static_cast<bool>(answers[i]) !=
                    (::stat(bytes[i].constData(), &st) == 0 && S_ISDIR(st.st_mode))) {
                    state.SkipWithError("the directory test answered other than stat");
                }
            }
            state.SetLabel(listed ? "listed" : "not listed");
        })
        ->Iterations(20)
        ->Repetitions(repetitions)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(reference.c_str(),
                                 [paths](benchmark::State &state) {
                                     int directories = 0;
                                     for (auto _ : state) {
                                         struct stat st;
                                         for (const std::string &path : paths) {
                                             directories += ::stat(path.c_str(), &st) == 0 &&
                                                            S_ISDIR(st.st_mode);
                                         }
                                     }
                                     // Keeps the sum in use, so that the compiler cannot drop the
                                     // counting in the loop.
                                     benchmark::DoNotOptimize(directories);
                                 })
        ->Iterations(20)
        ->Repetitions(repetitions)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    TableRows::Row row;
    row.group = "3 list";
    row.title = "directory test of " + title + " (upper folder's size); vs one stat per path";
    row.measured = measured;
    row.reference = reference;
    // The limit is on measured over reference, not on a time: if the 64 stats take 100
    // microseconds, the directory test may take 120.
    row.ratioAtMost = 1.2;
    row.goalText = "<= 1.2x";
    rows_.add(row);
}
