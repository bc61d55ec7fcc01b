#pragma once

#include "app/design/SortableList.h"
#include "app/model/todo/TodoStruct.h"
#include "app/todo/types/TodoProvidable.h"

namespace kairu {

// The todo list of the main page, one for the process; its first todo is the one a session works on.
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
