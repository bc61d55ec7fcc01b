#include "app/analytics/SessionTaskFilter.h"

namespace kairu {

namespace {

bool passes(SessionTaskType type, const QString& projectId, const AnalyticsFilter& filter)
{
    const bool isBreak = type == SessionTaskType::rest;
    if (filter.sessionTaskTypeToHide.contains(type))
        return false;
    if (filter.hasTaskTypeToFilter() && isBreak)
        return false;
    if (filter.hasBreak())
        return isBreak || !filter.projectIdsToHide.contains(projectId);
    return !isBreak && !filter.projectIdsToHide.contains(projectId);
}

} // namespace

bool sessionTaskFilterComparator(const SessionTaskStruct& task, const AnalyticsFilter& filter)
{
    return passes(task.type, task.projectId, filter);
}

bool sessionTaskFilterComparator(const SessionTaskViewStruct& task, const AnalyticsFilter& filter)
{
    return passes(task.type, task.project.id, filter);
}

} // namespace kairu
