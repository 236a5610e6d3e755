/*
 * Measures list commands by running them on a live window and reading a stopwatch after the window
 * has settled. run() gives every repetition the full set of dropped paths and then a list of one
 * or two, each command keeping separate samples for the large and the small list. Outcomes are
 * checked between the timings, so a command that did nothing is reported as an error instead of as
 * a fast result. Medians become table rows at the end, followed by a quadratic estimate for the
 * exchange-pass sort. The steps of a repetition depend on each other, since each command works on
 * the list the one before it left.
 */
#include "ListCommandBench.h"

#include "ExchangePassSort.h"
#include "InputListModel.h"
#include "InputListView.h"
#include "MainWindow.h"
#include "NullMergeEngine.h"
#include "Samples.h"
#include "Stopwatch.h"
#include "UriList.h"
#include "UriListDragData.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

// In seconds, as the medians are. The rows spell the goal out as "<= 30 ms" in their own text, so
// a change here must be made there too.
constexpr double kGoalSeconds = 0.030;

class WindowDriver {
public:
    // Settling here keeps the cost of the first layout and paint out of the first timed command.
    WindowDriver() : window_(engine_) {
        window_.start();
        settle();
    }

    FormMain &form() { return window_.form(); }
    int count() const { return window_.controls().inputList->rowCount(); }
    // Rows count from 0, while select() takes positions from 1: position 5 is row 4.
    const std::u16string &text(int row) const { return window_.controls().inputList->text(row); }
    QString pathOut() const { return window_.controls().PathOut->text(); }

    // What a user's click leaves behind: an item selected in the list.
    void select(int position) {
        InputListView *view = window_.controls().PathInList;
        // ClearAndSelect drops any earlier selection, so the next command finds exactly one
        // selected row, which is also the current one.
        view->selectionModel()->setCurrentIndex(
            window_.controls().inputList->index(position - 1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        settle();
    }

    // Runs the posted and deferred work and paints a frame of the window.
    void settle() {
        // The second call delivers what handlers posted during the first. The grab comes last, so
        // that it renders the state those events produced.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        (void)window_.grab();
    }

    // A drag from another program onto the list: enter, move and drop.
    void dropOnList(const QMimeData &data) {
        // An item view receives its drag events through its viewport, so they are sent there and
        // not to the view itself. sendEvent returns after the handlers have run, which lets the
        // events live on the stack and the caller keep ownership of the data.
        QWidget *target = window_.controls().PathInList->viewport();
        const QPoint at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent over(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &over);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    // The stopwatch is read after settle(), so the result is the command plus its deferred work,
    // in seconds.
    double time(const std::function<void()> &command) {
        Stopwatch watch;
        command();
        settle();
        return watch.elapsed();
    }

private:
    // Must stay declared before window_, which is constructed from it; members are built in this
    // order and destroyed in reverse.
    NullMergeEngine engine_;
    MainWindow window_;
};

} // namespace

void ListCommandBench::run() {
    const std::vector<std::u16string> dropped = files_.droppedPaths();
    // The file set must hold at least two paths: these ranges take the first one and the first two
    // without checking, and the move further down needs a neighbour below the selected item.
    const std::vector<std::u16string> one(dropped.begin(), dropped.begin() + 1);
    const std::vector<std::u16string> two(dropped.begin(), dropped.begin() + 2);
    const int n = static_cast<int>(dropped.size());
    // An odd number of repetitions has one middle value, so a single slow run does not shift the
    // median much.
    const int repetitions = options_.smoke ? 1 : 7;
    const std::string atN = " at " + std::to_string(n) + " items";
    WindowDriver window;
    FormMain &form = window.form();

    std::fprintf(stderr, "ravelox-bench: list commands at %d items\n", n);
    // Empties the list first so that nothing from the last step remains, and settles so that the
    // repaint of the filling is not charged to the next timed command.
    auto fill = [&](const std::vector<std::u16string> &paths) {
        form.CmdReset_Click();
        form.PathInList_OLEDragDrop(paths);
        window.settle();
    };
    // A failed check adds an error to the table and the run goes on, so the remaining rows are
    // still produced.
    auto check = [&](bool ok, const std::string &what) {
        if (!ok) {
            table_.error("list: " + what);
        }
    };

    QByteArray uriList;
    // The payload is built before any timing, one URI a line ended by CR LF as text/uri-list
    // requires. The timed drop event therefore covers reading the bytes but not writing them.
    for (const std::u16string &path : dropped) {
        uriList += UriList::fileUri(path) + "\r\n";
    }
    const UriListDragData dragData(uriList);
    const UriListDragData dragDataSmall(UriList::fileUri(dropped.front()) + "\r\n");

    Samples dropEvent, dropEventSmall, drop, dropSmall, sortUp, sortDown, sortSmallUp,
        sortSmallDown, move, moveSmall, remove, removeSmall, reset, resetSmall;
    for (int rep = 0; rep < repetitions; ++rep) {
        // The drop into the empty list, with its sort and proposal. The
        // paths are handed over, as the list hands over those of a drop.
        form.CmdReset_Click();
        window.settle();
        // The copy is made outside the timed lambda, which then only moves it. Copying inside
        // would add n string allocations to the drop's time.
        std::vector<std::u16string> handedOver = dropped;
        drop.add(window.time([&] { form.PathInList_OLEDragDrop(std::move(handedOver)); }));
        check(window.count() == n && !window.pathOut().isEmpty(), "the drop did not fill the list");
        form.CmdReset_Click();
        window.settle();
        dropSmall.add(window.time([&] { form.PathInList_OLEDragDrop(one); }));

        // The same drop as the list receives it: text/uri-list bytes.
        form.CmdReset_Click();
        window.settle();
        dropEvent.add(window.time([&] { window.dropOnList(dragData); }));
        check(window.count() == n && !window.pathOut().isEmpty(),
              "the drop event did not fill the list");
        form.CmdReset_Click();
        window.settle();
        dropEventSmall.add(window.time([&] { window.dropOnList(dragDataSmall); }));

        // Both sorts, alternating, so that each reverses the list.
        fill(dropped);
        // Index 1 sorts descending and 0 ascending. The descending sort must come first: the list
        // is ascending after the drop, and sorting it ascending straight away would measure a list
        // already in order.
        sortDown.add(window.time([&] { form.CmdSort_Click(1); }));
        sortUp.add(window.time([&] { form.CmdSort_Click(0); }));
        // Compares just the first and last rows, which is enough to tell ascending from descending
        // without walking the list.
        check(window.count() == n && window.text(0) < window.text(n - 1), "the sort lost order");

        // A move and a removal in the middle of the list; a drop puts the
        // removed item back for the next repetition.
        window.select(n / 2);
        // Taken as a copy because text() returns a reference and the move may change what is
        // stored there. With n = 1000, position 500 is row 499, and after the move the text must
        // be at row 500.
        const std::u16string moved = window.text(n / 2 - 1);
        move.add(window.time([&] { form.CmdDown_Click(); }));
        check(window.text(n / 2) == moved, "the move did not move");
        // Selects the middle position again, since the moved item now sits one below it.
        window.select(n / 2);
        remove.add(window.time([&] { form.CmdDelete_Click(); }));
        check(window.count() == n - 1, "the removal did not remove");
        form.PathInList_OLEDragDrop(one);
        window.settle();
        reset.add(window.time([&] { form.CmdReset_Click(); }));
        check(window.count() == 0, "the reset left items");

        // The same commands on the smallest lists they act on.
        fill(one);
        sortSmallDown.add(window.time([&] { form.CmdSort_Click(1); }));
        sortSmallUp.add(window.time([&] { form.CmdSort_Click(0); }));
        window.select(1);
        removeSmall.add(window.time([&] { form.CmdDelete_Click(); }));
        // A move down needs a second item to change places with, hence two paths here.
        fill(two);
        window.select(1);
        moveSmall.add(window.time([&] { form.CmdDown_Click(); }));
        resetSmall.add(window.time([&] { form.CmdReset_Click(); }));
    }

    // The floor of the drop: its directory test, one stat per path, alone.
    Samples statFloor;
    for (int rep = 0; rep < repetitions; ++rep) {
        Stopwatch watch;
        int directories = 0;
        struct stat st;
        for (const std::string &path : files_.paths()) {
            // S_ISDIR is evaluated only when stat succeeds, so st is never read unfilled; a path
            // that cannot be examined counts as no directory.
            directories += ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
        }
        statFloor.add(watch.elapsed());
        check(directories == 0, "a dropped file is a directory");
    }

    auto row = [&](const std::string &what, const Samples &big, const std::string &smallLabel,
                   const Samples &small) {
        // How many times longer the large list takes: 12 ms against 0.5 ms gives 24. A small
        // median of zero gives 0 instead of a division by zero.
        const double ratio = small.median() > 0.0 ? big.median() / small.median() : 0.0;
        table_.add({"3 list", what + atN, ResultTable::milliseconds(big.median()),
                    smallLabel + ": " + ResultTable::milliseconds(small.median()),
                    ResultTable::ratio(ratio), "<= 30 ms",
                    ResultTable::goalStatus(big.median() <= kGoalSeconds)});
    };
    table_.add({"3 list",
                "drop of " + std::to_string(n) + " files into the empty list (sort, proposal)",
                ResultTable::milliseconds(drop.median()),
                "1 file: " + ResultTable::milliseconds(dropSmall.median()),
                ResultTable::ratio(drop.median() / dropSmall.median()), "<= 30 ms",
                ResultTable::goalStatus(drop.median() <= kGoalSeconds)});
    table_.add({"3 list",
                "drop event of " + std::to_string(n) +
                    " files as text/uri-list (parse, directory test, sort, proposal)",
                ResultTable::milliseconds(dropEvent.median()),
                "1 file: " + ResultTable::milliseconds(dropEventSmall.median()),
                ResultTable::ratio(dropEvent.median() / dropEventSmall.median()), "<= 30 ms",
                ResultTable::goalStatus(dropEvent.median() <= kGoalSeconds)});
    // The ratio here is a share of the whole drop, not a growth factor: 5 ms of a 20 ms drop gives
    // 0.25. The row informs and has no goal.
    table_.add({"3 list", "drop: its directory test alone, one stat per path" + atN,
                ResultTable::milliseconds(statFloor.median()),
                "whole drop: " + ResultTable::milliseconds(drop.median()),
                ResultTable::ratio(statFloor.median() / drop.median()), "-", "info"});
    row("sort ascending", sortUp, "1 item", sortSmallUp);
    row("sort descending", sortDown, "1 item", sortSmallDown);
    row("move down", move, "2 items", moveSmall);
    row("removal", remove, "1 item", removeSmall);
    row("reset", reset, "1 item", resetSmall);

    // The exchange passes on a part of the same texts, in the order the
    // ascending sort above met them (descending), scaled up quadratically.
    const std::size_t bubbleCount =
        std::min<std::size_t>(dropped.size(), options_.smoke ? 256 : 4096);
    std::vector<std::u16string> texts(dropped.begin(), dropped.begin() + bubbleCount);
    std::sort(texts.begin(), texts.end(), std::greater<>());
    std::fprintf(stderr, "ravelox-bench: exchange-pass sort of %zu texts\n", bubbleCount);
    Stopwatch bubbleWatch;
    // Sorts in place and returns the number of passes, which goes into the row's text. The check
    // after it covers the complete ascending order, outside the timing.
    const long passes = ExchangePassSort::sort(texts, 0);
    const double bubbleSeconds = bubbleWatch.elapsed();
    check(std::is_sorted(texts.begin(), texts.end()), "the exchange-pass sort did not sort");
    const double scale = static_cast<double>(n) / static_cast<double>(bubbleCount);
    // Time grows with the square of the count: for n = 40960 and 4096 texts the scale is 10, so
    // 0.2 s becomes 20 s. When all texts were sorted the scale is 1 and the measured time stands.
    const double bubbleAtN = bubbleSeconds * scale * scale;
    std::string bubbleText = "~";
    bubbleText += ResultTable::number(bubbleAtN, 2) + " s (" + std::to_string(bubbleCount) +
                  " texts: " + ResultTable::milliseconds(bubbleSeconds) + ", " +
                  std::to_string(passes) + " passes, x (" + std::to_string(n) + "/" +
                  std::to_string(bubbleCount) + ")^2)";
    table_.add({"3 list", "sort ascending vs exchange-pass sort of the same texts" + atN,
                ResultTable::milliseconds(sortUp.median()), bubbleText,
                ResultTable::ratio(sortUp.median() / bubbleAtN), "-", "info"});
    table_.note("List group: mean path length " + ResultTable::number(files_.meanPathLength(), 1) +
                " characters. Offscreen Qt; each command is timed with the window's event "
                "processing and one painted frame (grab) after it; medians of " +
                std::to_string(repetitions) +
                " repetitions. The drop makes a real directory test per path on real files "
                "(the folder read once, as the program does); the stat row is the floor of one "
                "stat per path. The exchange-pass sort is timed on fewer texts and extrapolated "
                "quadratically.");
}
