#pragma once

#include "app/design/DragDropDelegate.h"
#include "app/design/SortableListOrdering.h"
#include "app/design/SortableListSignals.h"
#include "app/input/types/SuggestionBoxModel.h"
#include "app/model/project/StringId.h"

#include <algorithm>
#include <functional>

namespace kairu {

// The model of a list the user reorders by drag and drop or by keyboard. It keeps the items in display order,
// follows a drag from its start to its drop and turns a move into new orders for as few items as possible. It
// never writes an order itself: it reports the updates, and the owner stores them and hands the re-sorted
// items back through `setItems`.
template <ListSortAndDragDrop T> class SortableList : public SuggestionBoxModel<T, SortableListSignals>
{
    using Base = SuggestionBoxModel<T, SortableListSignals>;

public:
    using State = SortableListSignals::State;
    using SuggestionBoxModelParams = typename Base::SuggestionBoxModelParams;
    // Called when a drop changes the order: from index, to index, the new orders.
    using DropEnd = std::function<void(int from, int to, const QList<UpdateOrder>& updates)>;
    using AddOrderAfter = std::optional<std::pair<UpdateOrder, QList<UpdateOrder>>>;

    static constexpr double ORDER_CONST = SortableListOrdering::ORDER_CONST;
    static constexpr double ORDER_ACCURACY = SortableListOrdering::ORDER_ACCURACY;

    // The items are sorted by order, one without order counting as 0. The list keeps no cursor manager of
    // its own: it never moves the pointer.
    SortableList(SuggestionBoxModelParams params, DropEnd dropEnd, QObject* parent = nullptr)
        : Base(SuggestionBoxModelParams{sortedByOrder(std::move(params.items)),
                                        params.firstItemAsDefaultIndex, nullptr},
               parent),
          m_dropEnd(std::move(dropEnd))
    {
    }

    int dropIndex() const { return m_dropIndex; }
    int dragIndex() const { return m_dragIndex; }
    const std::optional<T>& dragItem() const { return m_dragItem; }
    State state() const { return m_state; }

    void setDropEnd(DropEnd dropEnd) { m_dropEnd = std::move(dropEnd); }

    void onDragStart(int idx)
    {
        const QList<T>& items = this->items();
        setDragItem(idx >= 0 && idx < items.size() ? std::optional<T>(items[idx]) : std::nullopt);
        setDragIndex(idx);
        setState(State::Dragging);
    }

    // A drag that started elsewhere also counts as dragging here.
    void onDropEnter(int index)
    {
        setState(State::Dragging);
        setDropIndex(index);
    }

    // The drag left a row; the last row entered stays the drop target.
    void resetStates() { setState(State::Idle); }

    void onDropEnd()
    {
        const int from = m_dragIndex;
        const int to = m_dropIndex;
        if (from != to && m_dropEnd)
            m_dropEnd(from, to, recalculateOrder(from, to));
        // The moved item ends at `to`, so the selection follows it once the owner reloads the items.
        this->setIndex(to);
        setDropIndex(-1);
        setDragItem(std::nullopt);
        setDragIndex(-1);
        setState(State::Idle);
    }

    // Also forgets the drag, but keeps the dragged item.
    void reset() override
    {
        Base::reset();
        setDropIndex(-1);
        setDragIndex(-1);
        setState(State::Idle);
    }

    double getNewOrder() const { return SortableListOrdering::getNewOrder(orders()); }
    QList<UpdateOrder> recalculateOrder(int from, int to) const
    {
        return SortableListOrdering::recalculateOrder(orders(), from, to);
    }
    QList<UpdateOrder> resetOrder(int from, int to) const
    {
        return SortableListOrdering::resetOrder(orders(), from, to);
    }
    QList<UpdateOrder> resetAllOrder() const { return SortableListOrdering::resetAllOrder(orders()); }
    AddOrderAfter addOrderAfter(int index) const
    {
        return SortableListOrdering::addOrderAfter(orders(), index);
    }

    // The drop target of the row at `index`, wired to this list.
    DragDropDelegate dropDelegate(int index)
    {
        return DragDropDelegate{[this](int row) { onDropEnter(row); }, [this] { onDropEnd(); },
                                [this] { resetStates(); }, index};
    }

private:
    static QList<T> sortedByOrder(QList<T> items)
    {
        std::stable_sort(items.begin(), items.end(),
                         [](const T& a, const T& b) { return a.order.value_or(0) < b.order.value_or(0); });
        return items;
    }

    QList<UpdateOrder> orders() const
    {
        QList<UpdateOrder> orders;
        orders.reserve(this->items().size());
        for (const T& item : this->items())
            orders.append({item.id, item.order});
        return orders;
    }

    void setDropIndex(int index)
    {
        m_dropIndex = index;
        Q_EMIT this->dropIndexChanged(index);
    }
    void setDragIndex(int index)
    {
        m_dragIndex = index;
        Q_EMIT this->dragIndexChanged(index);
    }
    void setDragItem(std::optional<T> item)
    {
        m_dragItem = std::move(item);
        Q_EMIT this->dragItemChanged();
    }
    void setState(State state)
    {
        m_state = state;
        Q_EMIT this->stateChanged(state);
    }

    int m_dropIndex = -1;
    int m_dragIndex = -1;
    std::optional<T> m_dragItem;
    State m_state = State::Idle;
    DropEnd m_dropEnd;
};

} // namespace kairu
