/*
 * Judges one session by building a `SessionTaskFilterRule` for that call alone; for many sessions
 * under one filter, a single kept rule saves repeating the set-up.
 */
#include "app/analytics/SessionTaskFilter.h"

#include "app/analytics/SessionTaskFilterRule.h"

namespace kairu {

bool sessionTaskFilterComparator(const SessionTaskStruct& task, const AnalyticsFilter& filter)
{
    return SessionTaskFilterRule(filter).passes(task.type, task.projectId);
}

bool sessionTaskFilterComparator(const SessionTaskViewStruct& task, const AnalyticsFilter& filter)
{
    return SessionTaskFilterRule(filter).passes(task.type, task.project.id);
}

} // namespace kairu
