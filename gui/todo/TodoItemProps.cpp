#include "gui/todo/TodoItemProps.h"

#include "app/model/date/ConvertSecondToHHMM.h"

#include <cmath>

namespace kairu {

TodoItemView::Props todoItemProps(const TodoStruct& todo, double elapsedSeconds)
{
    const double spent = elapsedSeconds + double(todo.durationSpent);
    // Not capped at 1: 600 s stored plus 300 s running on a goal of 1800 gives 0.5, and 2700 s
    // spent gives 1.5.
    const double progress = spent / double(todo.goalDuration);
    TodoItemView::Props props;
    props.id = todo.id;
    props.title = todo.title;
    props.projectTitle = todo.project.title;
    props.projectColor = todo.project.color();
    props.isCompleted = todo.isCompleted;
    props.progress = std::isfinite(progress) ? progress : 0;
    props.durationSpent = convertSecondToHHMM(spent, true, true, true);
    props.totalDuration = convertSecondToHHMM(double(todo.goalDuration), true, true, true);
    return props;
}

} // namespace kairu
