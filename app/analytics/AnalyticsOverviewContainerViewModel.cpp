/*
 * Turns the kind and its first and last dates into overview bounds for the base class, and keeps
 * the kind in m_type.
 */
#include "app/analytics/AnalyticsOverviewContainerViewModel.h"

namespace kairu {

AnalyticsOverviewContainerViewModel::AnalyticsOverviewContainerViewModel(
    const AnalyticsDateRange& type, const QDateTime& firstDate, const QDateTime& lastDate,
    const AnalyticsPeriodServices& services, QObject* parent)
    : AnalyticsPeriodViewModel(services, AnalyticsPeriodBounds::overview(type, firstDate, lastDate), parent),
      m_type(type)
{
}

} // namespace kairu
