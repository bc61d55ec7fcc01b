#include "app/analytics/types/AnalyticsMenu.h"

namespace kairu {

AnalyticsMenu& AnalyticsMenu::shared()
{
    static AnalyticsMenu menu;
    return menu;
}

void AnalyticsMenu::setAnalyticsDateRange(const AnalyticsDateRange& range)
{
    m_selectedAnalyticsDateRange = range;
    Q_EMIT selectedAnalyticsDateRangeChanged(range);
}

} // namespace kairu
