#pragma once

#include "app/model/todo/TodoStruct.h"
#include "gui/todo/TodoItemView.h"

#include <functional>

namespace kairu {

class CountdownTimer;

// The row of the todo being worked on: the todo's row with the running countdown's seconds (paused time
// left out) added to its time spent and its share, kept current on every change of the countdown. Without a
// countdown it adds nothing. The todo itself is never changed here.
class TodoActiveSessionView : public TodoItemView
{
    Q_OBJECT

public:
    // The context and its countdown outlive the row.
    TodoActiveSessionView(const ViewContext& context, TodoStruct todo, std::function<void()> onCheckboxClick,
                          std::function<void()> onClick, Variant variant, QWidget* parent = nullptr);

    const TodoStruct& todo() const { return m_todo; }
    // The same row for another todo, other actions or another variant.
    void setTodo(TodoStruct todo, std::function<void()> onCheckboxClick, std::function<void()> onClick,
                 Variant variant);

private:
    Props currentProps() const;

    CountdownTimer& m_countdownTimer;
    TodoStruct m_todo;
    std::function<void()> m_onCheckboxClick;
    std::function<void()> m_onClick;
    Variant m_variant;
};

} // namespace kairu
