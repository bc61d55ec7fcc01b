#include "app/todo/TodoEditorPayloads.h"

#include <cmath>
#include <limits>

namespace kairu {

UpdateTodoPayload TodoEditorPayloads::title(const QString& id, const QString& text)
{
    UpdateTodoPayload payload{id};
    payload.title = text;
    return payload;
}

UpdateTodoPayload TodoEditorPayloads::suggestion(const QString& id,
                                                 const TaskSuggestionInput::SessionSuggestion& item)
{
    UpdateTodoPayload payload{id};
    payload.title = item.suggestion;
    payload.projectId = item.project.id;
    return payload;
}

UpdateTodoPayload TodoEditorPayloads::project(const QString& id, const QString& text, const Project& project)
{
    UpdateTodoPayload payload{id};
    payload.title = text;
    payload.projectId = project.id;
    return payload;
}

std::optional<UpdateTodoPayload> TodoEditorPayloads::duration(const QString& id, const QString& text,
                                                              const DurationSuggestionBoxVariant& variant)
{
    const double seconds = std::trunc(variant.totalSecond());
    if (!std::isfinite(seconds) || seconds < double(std::numeric_limits<int>::min()) ||
        seconds > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    UpdateTodoPayload payload{id};
    // Picking a break's length empties the field and ends editing before it is reported: the stored title
    // stays as it is rather than being saved empty.
    if (variant.isSession())
        payload.title = text;
    payload.goalDuration = int(seconds);
    return payload;
}

} // namespace kairu
