/*
 * Works out order numbers for moved, added and renumbered items without changing the list it is
 * given. The usual result is a single number outside the ends or halfway between two neighbours,
 * which leaves the other items untouched. When orders are missing or too close together, a move
 * falls back to renumbering the whole list.
 */
#include "app/design/SortableListOrdering.h"

#include <cmath>

namespace kairu::SortableListOrdering {

namespace {

bool hasIndex(const QList<UpdateOrder>& items, int index)
{
    return index >= 0 && index < items.size();
}

// Uses only the position and ignores the old orders: three items get 0, 4096 and 8192.
QList<UpdateOrder> renumbered(const QList<UpdateOrder>& items)
{
    QList<UpdateOrder> updates;
    updates.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        updates.append({items[i].id, double(i) * ORDER_CONST});
    return updates;
}

} // namespace

double getNewOrder(const QList<UpdateOrder>& items)
{
    if (items.isEmpty() || !items.last().order)
        return 0;
    return *items.last().order + ORDER_CONST;
}

QList<UpdateOrder> recalculateOrder(const QList<UpdateOrder>& items, int from, int to)
{
    if (from == to || !hasIndex(items, from) || !hasIndex(items, to))
        return {};
    const QString& moved = items[from].id;
    // The two ends have a neighbour on one side only, so the item goes one full spacing beyond it.
    // Orders may turn negative: moving above a first item of 0 gives -4096.
    if (to == 0) {
        if (!items.first().order)
            return resetOrder(items, from, to);
        return {{moved, *items.first().order - ORDER_CONST}};
    }
    if (to == items.size() - 1) {
        if (!items.last().order)
            return resetOrder(items, from, to);
        return {{moved, *items.last().order + ORDER_CONST}};
    }
    // Moving down the item lands after the target, moving up before it.
    const int neighbour = from < to ? to + 1 : to - 1;
    if (!hasIndex(items, neighbour))
        return {};
    // With orders 0, 4096, 8192 and 12288, moving 0 to 2 gives 10240, between 8192 and 12288;
    // moving 3 to 1 gives 2048, between 0 and 4096. The neighbour is never the moved item itself.
    const std::optional<double> targetOrder = items[to].order;
    const std::optional<double> neighbourOrder = items[neighbour].order;
    // The missing orders are tested first because the subtraction dereferences both. A gap of
    // exactly 0.25 is still halved.
    if (!targetOrder || !neighbourOrder || std::abs(*targetOrder - *neighbourOrder) < ORDER_ACCURACY)
        return resetOrder(items, from, to);
    return {{moved, (*targetOrder + *neighbourOrder) * 0.5}};
}

QList<UpdateOrder> resetOrder(const QList<UpdateOrder>& items, int from, int to)
{
    if (!hasIndex(items, from) || !hasIndex(items, to))
        return {};
    // The order the user dragged into, not an exchange of the two items.
    QList<UpdateOrder> moved = items;
    // Moving 0 to 2 in A, B, C leaves B, C, A, which then get 0, 4096 and 8192.
    moved.move(from, to);
    return renumbered(moved);
}

QList<UpdateOrder> resetAllOrder(const QList<UpdateOrder>& items)
{
    return renumbered(items);
}

std::optional<std::pair<UpdateOrder, QList<UpdateOrder>>> addOrderAfter(const QList<UpdateOrder>& items,
                                                                        int index)
{
    if (!hasIndex(items, index))
        return std::nullopt;
    const UpdateOrder& anchor = items[index];
    // Wraps an order that needs no renumbering: the second part stays empty.
    const auto single = [&](double order) {
        return std::pair<UpdateOrder, QList<UpdateOrder>>{{anchor.id, order}, {}};
    };
    if (!hasIndex(items, index + 1))
        return single(anchor.order.value_or(0) + ORDER_CONST);
    if (!anchor.order)
        return single(ORDER_CONST);
    const std::optional<double>& next = items[index + 1].order;
    if (!next)
        return single(*anchor.order + ORDER_CONST);
    // Halfway between the two: 4096 and 8192 give 6144.
    if (std::abs(*next - *anchor.order) >= ORDER_ACCURACY)
        return single((*anchor.order + *next) * 0.5);
    // After renumbering the anchor holds index × spacing and the next item one spacing more.
    return std::pair<UpdateOrder, QList<UpdateOrder>>{{anchor.id, (double(index) + 0.5) * ORDER_CONST},
                                                      renumbered(items)};
}

} // namespace kairu::SortableListOrdering
