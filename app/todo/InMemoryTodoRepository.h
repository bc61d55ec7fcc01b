#pragma once

#include "app/todo/TodoRepositable.h"

#include <QMap>
#include <memory>

namespace kairu {

class TodoMemory;

// The todos of the process memory. It works on its own copy, taken when it is built, and writes each change
// through to the memory, so a repository built later starts from the latest todos.
class InMemoryTodoRepository final : public TodoRepositable
{
public:
    explicit InMemoryTodoRepository(std::shared_ptr<TodoMemory> memory);

    tl::expected<QList<Todo>, TodoRepositoryError> getTodos() override;
    tl::expected<Todo, TodoRepositoryError> addTodo(const AddTodoPayload& payload) override;
    tl::expected<Todo, TodoRepositoryError> updateTodo(const UpdateTodoPayload& payload) override;
    tl::expected<Todo, TodoRepositoryError> deleteTodo(const QString& id) override;

    const QMap<QString, Todo>& todos() const { return m_todos; }

private:
    std::shared_ptr<TodoMemory> m_memory;
    QMap<QString, Todo> m_todos;
};

} // namespace kairu
