#pragma once

#include "app/model/project/Project.h"
#include "app/model/todo/Todo.h"

namespace kairu {

// A todo with its category resolved, as the todo list shows it.
struct TodoStruct
{
    QString id;
    QString title;
    Project project;
    bool isCompleted = false;
    Todo::Status status = Todo::Status::active;
    int goalDuration = 0;
    int durationSpent = 0;
    std::optional<double> order;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &TodoStruct::id),
                          field("title", &TodoStruct::title),
                          field("project", &TodoStruct::project),
                          field("isCompleted", &TodoStruct::isCompleted),
                          field("status", &TodoStruct::status),
                          field("goalDuration", &TodoStruct::goalDuration),
                          field("durationSpent", &TodoStruct::durationSpent),
                          field("order", &TodoStruct::order)};
    }
    KAIRU_RECORD_EQUALITY(TodoStruct)
};

} // namespace kairu
