#pragma once

#include "app/input/DurationSuggestionBoxVariant.h"
#include "app/input/TaskSuggestionInput.h"
#include "app/model/project/Project.h"
#include "app/model/todo/UpdateTodoPayload.h"

#include <QString>
#include <optional>

namespace kairu {

// What each choice in a todo's inline editor saves: an update of that todo with only the fields the choice
// changes. A category or a length also carries the text typed so far, so it is saved with them.
struct TodoEditorPayloads
{
    // The text was submitted.
    static UpdateTodoPayload title(const QString& id, const QString& text);
    // A past intention was picked: its text and its category.
    static UpdateTodoPayload suggestion(const QString& id,
                                        const TaskSuggestionInput::SessionSuggestion& item);
    // A category was picked.
    static UpdateTodoPayload project(const QString& id, const QString& text, const Project& project);
    // A length was picked, as whole seconds cut toward zero; a break's length counts like a session's but
    // leaves the title alone (the field has been emptied by then). None when the seconds are not finite or
    // do not fit a todo's goal.
    static std::optional<UpdateTodoPayload> duration(const QString& id, const QString& text,
                                                     const DurationSuggestionBoxVariant& variant);
};

} // namespace kairu
