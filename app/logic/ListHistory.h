// The changes of the input list that can be undone, and those undone that
// can be made again. It holds the latest kMaxSteps changes; a change made
// after an undo ends what could be redone.
#pragma once

#include "logic/ListStep.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class ListHistory {
public:
    static constexpr std::size_t kMaxSteps = 100;

    // A change just made to the list.
    void record(ListStep step);
    // The latest change followed by a rearrangement of its own; only while
    // canUndo() and nothing has been undone since it was recorded.
    void rearrangeLatest(ListOrder order, int16_t selectedAfter);

    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

    // Turns the list's texts back to before the latest change, which can
    // then be redone, and gives that change. Only while canUndo().
    const ListStep &undo(std::vector<std::u16string> &texts);
    // Makes the latest undone change again, and gives it. Only while
    // canRedo().
    const ListStep &redo(std::vector<std::u16string> &texts);

private:
    std::deque<ListStep> done_;
    std::vector<ListStep> undone_;
};
