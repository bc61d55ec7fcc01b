#pragma once

#include "app/model/todo/Todo.h"

namespace kairu {

// The fields of a new todo; the repository gives the id.
struct AddTodoPayload
{
    QString title;
    QString projectId;
    bool isCompleted = false;
    Todo::Status status = Todo::Status::active;
    int goalDuration = 0;
    int durationSpent = 0;
    std::optional<double> order;

    // A new todo is never created done, whatever `isCompleted` says.
    Todo toTodo(const QString& id) const;
};

} // namespace kairu
