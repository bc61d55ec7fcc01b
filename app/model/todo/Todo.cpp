#include "app/model/todo/Todo.h"

#include "app/model/project/ProjectServicable.h"
#include "app/model/record/Overlay.h"
#include "app/model/todo/AddTodoPayload.h"
#include "app/model/todo/TodoStruct.h"
#include "app/model/todo/UpdateTodoPayload.h"

namespace kairu {

TodoStruct Todo::toTodoStruct(const ProjectServicable& projectService) const
{
    return TodoStruct{id,
                      title,
                      projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(projectId),
                      isCompleted,
                      status,
                      goalDuration,
                      durationSpent,
                      order};
}

Todo AddTodoPayload::toTodo(const QString& id) const
{
    return Todo{id, title, projectId, false, status, goalDuration, durationSpent, order};
}

tl::expected<Todo, QString> UpdateTodoPayload::applyTo(const Todo& todo) const
{
    if (!canonicalEqual(id, todo.id))
        return tl::unexpected(QStringLiteral("ID is not the same"));
    return overlay::merge(todo, *this, overlay::IdentityFrom::record);
}

} // namespace kairu
