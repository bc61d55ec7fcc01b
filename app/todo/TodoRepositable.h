#pragma once

#include "app/model/todo/AddTodoPayload.h"
#include "app/model/todo/Todo.h"
#include "app/model/todo/UpdateTodoPayload.h"
#include "app/todo/TodoError.h"

#include <QList>
#include <tl/expected.hpp>

namespace kairu {

// Where the todo list reads and changes its todos. GUI thread only.
class TodoRepositable
{
public:
    virtual ~TodoRepositable() = default;

    // In no particular order; the list sorts.
    virtual tl::expected<QList<Todo>, TodoRepositoryError> getTodos() = 0;
    virtual tl::expected<Todo, TodoRepositoryError> addTodo(const AddTodoPayload& payload) = 0;
    virtual tl::expected<Todo, TodoRepositoryError> updateTodo(const UpdateTodoPayload& payload) = 0;
    // Answers the todo it removed.
    virtual tl::expected<Todo, TodoRepositoryError> deleteTodo(const QString& id) = 0;
};

} // namespace kairu
