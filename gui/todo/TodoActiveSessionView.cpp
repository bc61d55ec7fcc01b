#include "gui/todo/TodoActiveSessionView.h"

#include "app/engine/CountdownTimer.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/TodoItemProps.h"

namespace kairu {

TodoActiveSessionView::TodoActiveSessionView(const ViewContext& context, TodoStruct todo,
                                             std::function<void()> onCheckboxClick,
                                             std::function<void()> onClick, Variant variant, QWidget* parent)
    : TodoItemView(context, todoItemProps(todo, context.services().countdownTimer.relativeSecondElapsed()),
                   parent),
      m_countdownTimer(context.services().countdownTimer), m_todo(std::move(todo)),
      m_onCheckboxClick(std::move(onCheckboxClick)), m_onClick(std::move(onClick)),
      m_variant(std::move(variant))
{
    // The base was built from props without the actions and the variant given here; this call
    // supplies them.
    setProps(currentProps());
    // Only the time and the pie change from one tick to the next; the row redraws only those.
    connect(&m_countdownTimer, &CountdownTimer::changed, this, [this] { setProps(currentProps()); });
}

void TodoActiveSessionView::setTodo(TodoStruct todo, std::function<void()> onCheckboxClick,
                                    std::function<void()> onClick, Variant variant)
{
    m_todo = std::move(todo);
    m_onCheckboxClick = std::move(onCheckboxClick);
    m_onClick = std::move(onClick);
    m_variant = std::move(variant);
    setProps(currentProps());
}

TodoItemView::Props TodoActiveSessionView::currentProps() const
{
    Props props = todoItemProps(m_todo, m_countdownTimer.relativeSecondElapsed());
    props.onCheckboxClick = m_onCheckboxClick;
    props.onClick = m_onClick;
    props.variant = m_variant;
    return props;
}

} // namespace kairu
