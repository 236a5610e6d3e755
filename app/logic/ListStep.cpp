/*
 * Carries out one list change in either direction. The factories fix the kind and its two numbers,
 * the chained setters add the selection and PathOut's text, and undo() and redo() then work on the
 * list alone, leaving those extras for the caller to read. Removed and inserted spans share
 * takeSpan() and putSpan(), each kind using them in opposite directions, so the texts are held
 * either by the list or by the step.
 */
#include "logic/ListStep.h"

#include <iterator>
#include <utility>

ListStep::ListStep(Kind kind, int16_t first, int16_t second)
    : kind_(kind), first_(first), second_(second) {}

ListStep ListStep::taken(int16_t position, std::vector<std::u16string> texts) {
    // The count is read before the texts are moved away; a redo needs it to know how many to take
    // again.
    ListStep step(Kind::Taken, position, static_cast<int16_t>(texts.size()));
    step.texts_ = std::move(texts);
    return step;
}

ListStep ListStep::put(int16_t position, int16_t count) {
    return ListStep(Kind::Put, position, count);
}

ListStep ListStep::rearranged(ListOrder order) {
    ListStep step(Kind::Rearranged, 0, 0);
    step.order_ = std::move(order);
    return step;
}

ListStep ListStep::moved(int16_t from, int16_t to) {
    return ListStep(Kind::Moved, from, to);
}

ListStep &ListStep::selecting(int16_t before, int16_t after) {
    selectedBefore_ = before;
    selectedAfter_ = after;
    return *this;
}

ListStep &ListStep::settingPathOut(std::u16string before, std::u16string after) {
    pathOutBefore_ = std::move(before);
    pathOutAfter_ = std::move(after);
    return *this;
}

void ListStep::undo(std::vector<std::u16string> &texts) {
    // The later rearrangement is reversed first, because the span's position refers to the list as
    // it stood before it. An empty order means there was none.
    if (!thenOrder_.empty()) {
        texts = unarranged(std::move(texts), thenOrder_);
    }
    switch (kind_) {
    case Kind::Taken:
        putSpan(texts);
        break;
    case Kind::Put:
        takeSpan(texts);
        break;
    case Kind::Rearranged:
        texts = unarranged(std::move(texts), order_);
        break;
    case Kind::Moved:
        moveItem(texts, second_, first_);
        break;
    }
}

void ListStep::redo(std::vector<std::u16string> &texts) {
    switch (kind_) {
    case Kind::Taken:
        takeSpan(texts);
        break;
    case Kind::Put:
        putSpan(texts);
        break;
    case Kind::Rearranged:
        texts = arranged(std::move(texts), order_);
        break;
    case Kind::Moved:
        moveItem(texts, first_, second_);
        break;
    }
    // Comes last here, mirroring undo().
    if (!thenOrder_.empty()) {
        texts = arranged(std::move(texts), thenOrder_);
    }
}

ListStep &ListStep::thenRearranged(ListOrder order, int16_t selectedAfter) {
    thenOrder_ = std::move(order);
    selectedAfter_ = selectedAfter;
    return *this;
}

void ListStep::takeSpan(std::vector<std::u16string> &texts) {
    const auto begin = texts.begin() + (first_ - 1);
    const auto end = begin + second_;
    // The strings are moved out, so the emptied places must be erased straight after.
    texts_.assign(std::make_move_iterator(begin), std::make_move_iterator(end));
    texts.erase(begin, end);
}

void ListStep::putSpan(std::vector<std::u16string> &texts) {
    texts.insert(texts.begin() + (first_ - 1), std::make_move_iterator(texts_.begin()),
                 std::make_move_iterator(texts_.end()));
    // A batch that came in keeps no texts while it is in the list.
    std::vector<std::u16string>().swap(texts_);
}
