// One change of the input list, kept in no more than it takes to make it
// again or take it back: the texts that it took out (a removal, a clear),
// the number it put in (a batch that came in, whose texts are kept only
// while it is undone), the order it put the list in (a sort), or the two
// positions of an item moved. The selection on either side goes with it, and
// PathOut's text where the change set it.
#pragma once

#include "logic/ListOrder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ListStep {
public:
    // `texts` taken out of the list, the first of them from `position`.
    static ListStep taken(int16_t position, std::vector<std::u16string> texts);
    // `count` texts put into the list, the first of them at `position`.
    static ListStep put(int16_t position, int16_t count);
    static ListStep rearranged(ListOrder order);
    static ListStep moved(int16_t from, int16_t to);

    // The selected position before and after the change; 0 for none.
    ListStep &selecting(int16_t before, int16_t after);
    // PathOut's text before and after the change, for a change that set it.
    ListStep &settingPathOut(std::u16string before, std::u16string after);
    // The change followed by a rearrangement that belongs to it (pieces that
    // came in, gathered with their set), as one step.
    ListStep &thenRearranged(ListOrder order, int16_t selectedAfter);

    // The list's texts as the change left them back to before it, and the
    // other way round.
    void undo(std::vector<std::u16string> &texts);
    void redo(std::vector<std::u16string> &texts);

    int16_t selectedBefore() const { return selectedBefore_; }
    int16_t selectedAfter() const { return selectedAfter_; }
    // None where the change left PathOut alone.
    const std::optional<std::u16string> &pathOutBefore() const { return pathOutBefore_; }
    const std::optional<std::u16string> &pathOutAfter() const { return pathOutAfter_; }

private:
    enum class Kind { Taken, Put, Rearranged, Moved };

    ListStep(Kind kind, int16_t first, int16_t second);
    // The span of `count_` texts from `first_` out of the list into the
    // step, and back.
    void takeSpan(std::vector<std::u16string> &texts);
    void putSpan(std::vector<std::u16string> &texts);

    Kind kind_;
    // Taken and Put: the span's first position and its count. Moved: from
    // and to.
    int16_t first_;
    int16_t second_;
    std::vector<std::u16string> texts_;
    ListOrder order_;
    ListOrder thenOrder_;
    int16_t selectedBefore_ = 0;
    int16_t selectedAfter_ = 0;
    std::optional<std::u16string> pathOutBefore_;
    std::optional<std::u16string> pathOutAfter_;
};
