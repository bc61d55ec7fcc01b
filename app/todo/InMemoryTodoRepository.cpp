#include "app/todo/InMemoryTodoRepository.h"

#include "app/todo/TodoMemory.h"

#include <QUuid>

namespace kairu {

// The map is seeded through the member, since the parameter is empty once moved; the memory must
// not be null.
InMemoryTodoRepository::InMemoryTodoRepository(std::shared_ptr<TodoMemory> memory)
    : m_memory(std::move(memory)), m_todos(m_memory->todos())
{
}

tl::expected<QList<Todo>, TodoRepositoryError> InMemoryTodoRepository::getTodos()
{
    // The map's key order applies, so the list is sorted by id.
    return m_todos.values();
}

tl::expected<Todo, TodoRepositoryError> InMemoryTodoRepository::addTodo(const AddTodoPayload& payload)
{
    const Todo todo = payload.toTodo(QUuid::createUuid().toString(QUuid::WithoutBraces));
    m_todos.insert(todo.id, todo);
    m_memory->write(todo);
    return todo;
}

tl::expected<Todo, TodoRepositoryError> InMemoryTodoRepository::updateTodo(const UpdateTodoPayload& payload)
{
    const auto stored = m_todos.constFind(payload.id);
    if (stored == m_todos.cend())
        return tl::unexpected(TodoError::todoNotFound(payload.id));
    auto updated = payload.applyTo(*stored);
    if (!updated)
        return tl::unexpected(TodoRepositoryError(updated.error()));
    m_todos.insert(payload.id, *updated);
    m_memory->write(*updated);
    return *updated;
}

tl::expected<Todo, TodoRepositoryError> InMemoryTodoRepository::deleteTodo(const QString& id)
{
    const auto stored = m_todos.constFind(id);
    if (stored == m_todos.cend())
        return tl::unexpected(TodoError::todoNotFound(id));
    // Copied first, because remove() erases the entry that the iterator points to.
    const Todo removed = *stored;
    m_todos.remove(id);
    m_memory->remove(id);
    return removed;
}

} // namespace kairu
