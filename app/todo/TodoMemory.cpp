#include "app/todo/TodoMemory.h"

namespace kairu {

TodoMemory::TodoMemory() : m_todos(builtInTodos()) {}

TodoMemory::TodoMemory(QMap<QString, Todo> todos) : m_todos(std::move(todos)) {}

QMap<QString, Todo> TodoMemory::builtInTodos()
{
    // No category of their own: they show under the selected one.
    const QList<Todo> todos{
        {u"1"_qs, u"Hello World!"_qs, QString(), false, Todo::Status::active, 3600, 400, 200},
        {u"2"_qs, u"Bug fixes and improvement"_qs, QString(), false, Todo::Status::active, 1800, 900, 100},
        {u"3"_qs, u"Amazing design and marketing challenges"_qs, QString(), false, Todo::Status::active, 1800,
         60, 900},
    };
    QMap<QString, Todo> byId;
    // QMap iterates sorted by key as text, so an id "10" would come before "2".
    for (const Todo& todo : todos)
        byId.insert(todo.id, todo);
    return byId;
}

void TodoMemory::write(const Todo& todo)
{
    m_todos.insert(todo.id, todo);
}

void TodoMemory::remove(const QString& id)
{
    m_todos.remove(id);
}

} // namespace kairu
