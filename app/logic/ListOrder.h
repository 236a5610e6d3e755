// Rearranging the input list's texts as one piece: by an order (a sort's),
// or one item moved to another place with the others closing up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Entry i is the 0-based place, before the rearrangement, of the item that
// goes to place i. Sixteen bits hold every place of a list of 32767 items,
// and half as many bytes are kept for each sort that can be undone.
using ListOrder = std::vector<std::uint16_t>;

// What a sort of the list does: the order it puts the texts in.
using ListOrderOf = std::function<ListOrder(const std::vector<std::u16string> &)>;

// The texts put in `order`, and put back from it.
std::vector<std::u16string> arranged(std::vector<std::u16string> texts, const ListOrder &order);
std::vector<std::u16string> unarranged(std::vector<std::u16string> texts, const ListOrder &order);

// The item at 1-based position `from` moved so that it takes position `to`.
void moveItem(std::vector<std::u16string> &texts, int16_t from, int16_t to);
