#pragma once

#include "app/model/todo/Todo.h"

#include <QMap>
#include <QString>

namespace kairu {

// The todos of this process, by id. Nothing of them is stored anywhere else, so they last as long as the
// process. The composition root owns the one memory and hands it to every todo repository it builds.
class TodoMemory
{
public:
    // Starts with the three built-in todos.
    TodoMemory();
    explicit TodoMemory(QMap<QString, Todo> todos);

    static QMap<QString, Todo> builtInTodos();

    const QMap<QString, Todo>& todos() const { return m_todos; }
    // One todo at a time, so two repositories alive at once never undo each other's changes.
    void write(const Todo& todo);
    void remove(const QString& id);

private:
    QMap<QString, Todo> m_todos;
};

} // namespace kairu
