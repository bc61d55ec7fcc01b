#pragma once

#include "app/analytics/types/AnalyticsFilter.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskViewStruct.h"

namespace kairu {

// Whether a session passes the analytics filters: a hidden type drops it, any hidden type also drops every
// break, and a break is judged by the break pseudo-category alone, never by the category it carries.
bool sessionTaskFilterComparator(const SessionTaskStruct& task, const AnalyticsFilter& filter);
// The same, reading the category from the resolved category.
bool sessionTaskFilterComparator(const SessionTaskViewStruct& task, const AnalyticsFilter& filter);

} // namespace kairu
