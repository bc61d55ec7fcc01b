#pragma once

#include "app/model/todo/TodoStruct.h"
#include "gui/todo/TodoItemView.h"

namespace kairu {

// The row's values for `todo`, with `elapsedSeconds` of a running countdown added to the time spent: the
// category's title and colour (grey for the break), the times in their compact form and the spent share of
// the goal. A share that is not finite (a goal of 0) draws an empty pie. The actions and the variant are the
// caller's.
TodoItemView::Props todoItemProps(const TodoStruct& todo, double elapsedSeconds = 0);

} // namespace kairu
