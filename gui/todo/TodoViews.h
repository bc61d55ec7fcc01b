#pragma once

#include <functional>
#include <memory>

namespace kairu {

class TodoRepositable;
class TodoSortableList;
struct ViewBuilders;

// What the todo pages need beyond the views' services: the process's todo list, and a new repository over
// its todos for each todo page built.
struct TodoViewDeps
{
    TodoSortableList& sortableList;
    std::function<std::shared_ptr<TodoRepositable>()> makeRepository;
};

// Registers how the todo page, the scratchpad and its mini popover, the todo row beside a session and the
// reflection form with its mood picker are built.
void registerTodoViews(ViewBuilders& builders, TodoViewDeps deps);

} // namespace kairu
