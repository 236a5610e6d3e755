/*
 * Sorts in place by exchanging neighbours; sorted input still costs one pass.
 */
#include "ExchangePassSort.h"

#include <utility>

long ExchangePassSort::sort(std::vector<std::u16string> &texts, int direction) {
    long passes = 0;
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        ++passes;
        // Written as i + 1 because size() - 1 would wrap around on an empty vector.
        for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
            const bool outOfOrder =
                direction == 0 ? texts[i] > texts[i + 1] : texts[i] < texts[i + 1];
            if (outOfOrder) {
                std::swap(texts[i], texts[i + 1]);
                exchanged = true;
            }
        }
    }
    return passes;
}
