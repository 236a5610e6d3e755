/*
 * Keeps two stacks of steps, done and undone: a step is moved to the other stack first and run
 * there, so the returned reference points to where it now lives.
 */
#include "logic/ListHistory.h"

#include <utility>

void ListHistory::record(ListStep step) {
    undone_.clear();
    done_.push_back(std::move(step));
    // The 101st step pushes out the oldest.
    if (done_.size() > kMaxSteps) {
        done_.pop_front();
    }
}

void ListHistory::rearrangeLatest(ListOrder order, int16_t selectedAfter) {
    done_.back().thenRearranged(std::move(order), selectedAfter);
}

const ListStep &ListHistory::undo(std::vector<std::u16string> &texts) {
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    undone_.back().undo(texts);
    return undone_.back();
}

const ListStep &ListHistory::redo(std::vector<std::u16string> &texts) {
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    done_.back().redo(texts);
    return done_.back();
}
