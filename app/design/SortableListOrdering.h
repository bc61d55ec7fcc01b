#pragma once

#include "app/design/UpdateOrder.h"

#include <QList>
#include <optional>
#include <utility>

namespace kairu::SortableListOrdering {

// The order rules of a sortable list, over the ids and orders of its items in display order (the same shape
// as the updates they produce). Orders are spaced `ORDER_CONST` apart; a gap narrower than `ORDER_ACCURACY`
// is not halved again, the list is renumbered instead.
inline constexpr double ORDER_CONST = 4096;
inline constexpr double ORDER_ACCURACY = 0.25;

// The order of an item appended at the end: the last order plus the spacing, 0 for an empty list or a last
// item without order.
double getNewOrder(const QList<UpdateOrder>& items);
// New orders for moving the item at `from` to position `to`: one update for the moved item, or a renumbering
// of every item when a neighbour has no order or the gap is too narrow. Empty for an index out of range.
QList<UpdateOrder> recalculateOrder(const QList<UpdateOrder>& items, int from, int to);
// Every item renumbered in the order the move leaves them: the item at `from` taken out and put in at `to`.
QList<UpdateOrder> resetOrder(const QList<UpdateOrder>& items, int from, int to);
// Every item renumbered in its current order.
QList<UpdateOrder> resetAllOrder(const QList<UpdateOrder>& items);
// The order for a new item put in right after the one at `index` (the update carries that anchor's id), and
// the renumbering to apply first when the gap after the anchor is too narrow. None for an index out of range.
std::optional<std::pair<UpdateOrder, QList<UpdateOrder>>> addOrderAfter(const QList<UpdateOrder>& items,
                                                                        int index);

} // namespace kairu::SortableListOrdering
