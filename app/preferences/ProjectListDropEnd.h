#pragma once

#include "app/design/SortableList.h"
#include "app/model/project/OptionalProject.h"
#include "app/model/project/Project.h"

namespace kairu {

class EventControllerRepository;

// A reorder as the partial records it writes: each category's id and new order, nothing else.
QList<OptionalProject> reorderedProjects(const QList<UpdateOrder>& updates);

// What a drop in the category list does: the new orders, one record each, go to the store and the user's
// other devices as one "EDIT_PROJECTS" event, also when there are none; nothing waits for it. The rows show
// the new order once the category service republishes. The repository outlives the action.
SortableList<Project>::DropEnd projectListDropEnd(EventControllerRepository& eventControllerRepository);

} // namespace kairu
