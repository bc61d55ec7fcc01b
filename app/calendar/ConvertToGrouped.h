#pragma once

#include "app/calendar/types/EventCalendarDomain.h"
#include "app/calendar/types/GroupedCalendarItemModel.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"

#include <QList>

namespace kairu {

class ProjectServicable;

// A day's slices as calendar blocks, cut into runs that overlap in time, in the order given: a block joins
// the run when any block of the run ends, in whole seconds, after it starts. Nothing is sorted or dropped.
// `calendarHeight` and `projectService` are only handed to the blocks.
QList<GroupedCalendarItemModel>
convertSessionTaskToGrouped(const QList<BreakdownDayWrapper<SessionTaskStruct>>& events,
                            double calendarHeight, const ProjectServicable& projectService);
QList<GroupedCalendarItemModel>
convertCalendarToGrouped(const QList<BreakdownDayWrapper<EventCalendarDomain>>& events, double calendarHeight,
                         const ProjectServicable& projectService);

} // namespace kairu
