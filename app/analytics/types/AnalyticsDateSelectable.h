#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"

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
// The preset's identity in lists: the text of its label key.
QString id(AnalyticsPresetDate preset);

// Selects the period kind and a ready-made period of the analytics screens; lower layers route through it.
class AnalyticsDateSelectable
{
public:
    virtual ~AnalyticsDateSelectable() = default;
    virtual AnalyticsDateRange selectedAnalyticsDateRange() const = 0;
    // Makes the kind current at the period that holds now (a custom one ending today).
    virtual void setAnalyticsDateRange(const AnalyticsDateRange& range) = 0;
    virtual void mutateDateSelector(AnalyticsPresetDate preset) = 0;
};

} // namespace kairu
