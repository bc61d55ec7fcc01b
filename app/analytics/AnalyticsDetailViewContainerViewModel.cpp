/*
 * Turns the date into the bounds of the detail period and leaves the rest to the base class.
 */
#include "app/analytics/AnalyticsDetailViewContainerViewModel.h"

namespace kairu {

AnalyticsDetailViewContainerViewModel::AnalyticsDetailViewContainerViewModel(
    const QDateTime& date, const AnalyticsPeriodServices& services, QObject* parent)
    : AnalyticsPeriodViewModel(services, AnalyticsPeriodBounds::detail(date), parent)
{
}

} // namespace kairu
