#pragma once

#include "app/model/todo/Todo.h"

#include <tl/expected.hpp>

namespace kairu {

// A partial update of one todo; a field left empty keeps the todo's value.
struct UpdateTodoPayload
{
    QString id;
    std::optional<QString> title{};
    std::optional<QString> projectId{};
    std::optional<bool> isCompleted{};
    std::optional<Todo::Status> status{};
    std::optional<int> goalDuration{};
    std::optional<int> durationSpent{};
    std::optional<double> order{};

    static constexpr auto fields()
    {
        using U = UpdateTodoPayload;
        return std::tuple{field("id", &U::id),
                          field("title", &U::title),
                          field("projectId", &U::projectId),
                          field("isCompleted", &U::isCompleted),
                          field("status", &U::status),
                          field("goalDuration", &U::goalDuration),
                          field("durationSpent", &U::durationSpent),
                          field("order", &U::order)};
    }

    // Fails with "ID is not the same" when the payload is for another todo.
    tl::expected<Todo, QString> applyTo(const Todo& todo) const;
};

} // namespace kairu
