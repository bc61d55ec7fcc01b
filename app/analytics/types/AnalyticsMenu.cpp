/*
 * Keeps the selected period kind in one shared object and signals each selection. A preset enters
 * through mutateDateSelector, is mapped by dateRange, and is stored and announced by
 * setAnalyticsDateRange.
 */
#include "app/analytics/types/AnalyticsMenu.h"

namespace kairu {

AnalyticsMenu& AnalyticsMenu::shared()
{
    static AnalyticsMenu menu;
    return menu;
}

void AnalyticsMenu::setAnalyticsDateRange(const AnalyticsDateRange& range)
{
    // Stored before the signal goes out, so a directly connected slot that reads
    // selectedAnalyticsDateRange() already gets the new range.
    m_selectedAnalyticsDateRange = range;
    Q_EMIT selectedAnalyticsDateRangeChanged(range);
}

AnalyticsDateRange AnalyticsMenu::dateRange(AnalyticsPresetDate preset)
{
    switch (preset) {
    case AnalyticsPresetDate::Today:
    case AnalyticsPresetDate::Yesterday:
        return AnalyticsDateRange::daily();
    // The current and the previous period share a kind: LastWeek gives weekly() just as ThisWeek
    // does, so the result alone cannot tell them apart.
    case AnalyticsPresetDate::ThisWeek:
    case AnalyticsPresetDate::LastWeek:
        return AnalyticsDateRange::weekly();
    case AnalyticsPresetDate::ThisMonth:
    case AnalyticsPresetDate::LastMonth:
        return AnalyticsDateRange::monthly();
    case AnalyticsPresetDate::Last7Days:
        return AnalyticsDateRange::custom(7);
    case AnalyticsPresetDate::Last14Days:
        return AnalyticsDateRange::custom(14);
    case AnalyticsPresetDate::Last28Days:
        return AnalyticsDateRange::custom(28);
    }
    return AnalyticsDateRange::daily();
}

void AnalyticsMenu::mutateDateSelector(AnalyticsPresetDate preset)
{
    setAnalyticsDateRange(dateRange(preset));
}

} // namespace kairu
