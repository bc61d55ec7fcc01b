#pragma once

#include <QList>
#include <QString>

namespace kairu {

// The ready-made periods of the analytics date menu, in the order the menu lists them.
enum class AnalyticsPresetDate {
    Today,
    Yesterday,
    ThisWeek,
    LastWeek,
    ThisMonth,
    LastMonth,
    Last7Days,
    Last14Days,
    Last28Days
};

const QList<AnalyticsPresetDate>& allAnalyticsPresetDates();
// The localisation key of the preset's menu entry.
QString label(AnalyticsPresetDate preset);

// Selects a ready-made period on the analytics screen.
class AnalyticsDateSelectable
{
public:
    virtual ~AnalyticsDateSelectable() = default;
    virtual void mutateDateSelector(AnalyticsPresetDate preset) = 0;
};

} // namespace kairu
