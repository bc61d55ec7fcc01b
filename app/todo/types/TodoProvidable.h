#pragma once

#include "app/model/todo/TodoStruct.h"

#include <QList>
#include <optional>

namespace kairu {

// The todo list as the timer commands see it (`TodoSortableList` provides it), so the commands need not know
// the list's type.
class TodoProvidable
{
public:
    virtual ~TodoProvidable() = default;
    // The first todo of the list in its order; none when the list is empty.
    virtual std::optional<TodoStruct> getActiveTodo() const = 0;
};

// A fixed list, for previews and tests.
class MockTodoList final : public TodoProvidable
{
public:
    explicit MockTodoList(QList<TodoStruct> todos = {}) : todos(std::move(todos)) {}
    std::optional<TodoStruct> getActiveTodo() const override
    {
        return todos.isEmpty() ? std::nullopt : std::optional<TodoStruct>(todos.first());
    }

    QList<TodoStruct> todos;
};

} // namespace kairu
