#pragma once

#include "app/model/todo/UpdateTodoPayload.h"

#include <functional>

namespace kairu {

// What the inline editor of a todo hands back, in the order the row's edit variant carries them: the title
// (with the category of a past intention picked), a category, a goal length, and giving up.
struct TodoEditorActions
{
    std::function<void(const UpdateTodoPayload&)> onCommit;
    std::function<void(const UpdateTodoPayload&)> onProjectCommit;
    std::function<void(const UpdateTodoPayload&)> onDurationCommit;
    std::function<void()> onCancel;
};

// How a todo row looks: edited (the editor in place of the title, with its actions), plain, or selected.
class TodoItemVariant
{
public:
    enum class Kind { edit, idle, active };

    static TodoItemVariant edit(TodoEditorActions actions)
    {
        return TodoItemVariant(Kind::edit, std::move(actions));
    }
    static TodoItemVariant idle() { return TodoItemVariant(Kind::idle, {}); }
    static TodoItemVariant active() { return TodoItemVariant(Kind::active, {}); }

    Kind kind() const { return m_kind; }
    // The selected row only; an edited row is not "active".
    bool isActive() const { return m_kind == Kind::active; }
    // Empty actions unless edited.
    const TodoEditorActions& editActions() const { return m_actions; }

private:
    TodoItemVariant(Kind kind, TodoEditorActions actions) : m_kind(kind), m_actions(std::move(actions)) {}

    Kind m_kind;
    TodoEditorActions m_actions;
};

} // namespace kairu
