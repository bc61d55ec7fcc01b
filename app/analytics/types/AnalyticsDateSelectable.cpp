#include "app/analytics/types/AnalyticsDateSelectable.h"

namespace kairu {

const QList<AnalyticsPresetDate>& allAnalyticsPresetDates()
{
    using P = AnalyticsPresetDate;
    static const QList<P> all{P::Today,     P::Yesterday, P::ThisWeek,   P::LastWeek,  P::ThisMonth,
                              P::LastMonth, P::Last7Days, P::Last14Days, P::Last28Days};
    return all;
}

QString label(AnalyticsPresetDate preset)
{
    switch (preset) {
    case AnalyticsPresetDate::Today:
        return QStringLiteral("$today");
    case AnalyticsPresetDate::Yesterday:
        return QStringLiteral("$yesterday");
    case AnalyticsPresetDate::ThisWeek:
        return QStringLiteral("$this_week");
    case AnalyticsPresetDate::LastWeek:
        return QStringLiteral("$last_week");
    case AnalyticsPresetDate::ThisMonth:
        return QStringLiteral("$this_month");
    case AnalyticsPresetDate::LastMonth:
        return QStringLiteral("$last_month");
    case AnalyticsPresetDate::Last7Days:
        return QStringLiteral("$last_7_days");
    case AnalyticsPresetDate::Last14Days:
        return QStringLiteral("$last_fourteen_days");
    case AnalyticsPresetDate::Last28Days:
        return QStringLiteral("$last_twenty_eight_days");
    }
    return {};
}

QString id(AnalyticsPresetDate preset)
{
    return label(preset);
}

} // namespace kairu
