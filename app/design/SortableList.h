#pragma once

#include "app/model/todo/TodoStruct.h"
#include "app/todo/types/TodoProvidable.h"

#include <QList>
#include <QObject>
#include <functional>

namespace kairu {

// The change signal of every sortable list, whatever its element type.
class SortableListSignals : public QObject
{
    Q_OBJECT

public:
    explicit SortableListSignals(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    // Every assignment of the items, also when they did not change.
    void itemsChanged();
};

// A list the user reorders by drag and drop. The ordering rules come with the screen models' issue; until
// then it holds its items and the handler a drop will call with the new order.
template <typename T> class SortableList : public SortableListSignals
{
public:
    using DropHandler = std::function<void(const QList<T>& reordered)>;

    SortableList(QList<T> items, DropHandler onDrop, QObject* parent = nullptr)
        : SortableListSignals(parent), m_items(std::move(items)), m_onDrop(std::move(onDrop))
    {
    }

    const QList<T>& items() const { return m_items; }
    void setItems(QList<T> items)
    {
        m_items = std::move(items);
        Q_EMIT itemsChanged();
    }

private:
    QList<T> m_items;
    DropHandler m_onDrop;
};

// The todo list of the main page; its first todo is the one a session works on.
class TodoSortableList final : public SortableList<TodoStruct>, public TodoProvidable
{
public:
    using SortableList<TodoStruct>::SortableList;

    std::optional<TodoStruct> getActiveTodo() const override
    {
        return items().isEmpty() ? std::nullopt : std::optional<TodoStruct>(items().first());
    }
};

} // namespace kairu
