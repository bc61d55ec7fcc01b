/*
 * Turns a period into its raw value, its localisation key and the store's own period, one switch
 * for each, and reads a raw value back by searching allDatePeriods with rawValue.
 */
#include "app/automation/DatePeriodEnum.h"

namespace kairu {

const QList<DatePeriodEnum>& allDatePeriods()
{
    // A new period has to be listed here as well as in the switches, or datePeriodFromRawValue
    // never finds it.
    static const QList<DatePeriodEnum> periods{DatePeriodEnum::day, DatePeriodEnum::week,
                                               DatePeriodEnum::month};
    return periods;
}

QString rawValue(DatePeriodEnum period)
{
    switch (period) {
    case DatePeriodEnum::day:
        return QStringLiteral("day");
    case DatePeriodEnum::week:
        return QStringLiteral("week");
    case DatePeriodEnum::month:
        return QStringLiteral("month");
    }
    return {};
}

std::optional<DatePeriodEnum> datePeriodFromRawValue(const QString& raw)
{
    for (const DatePeriodEnum period : allDatePeriods())
        if (rawValue(period) == raw)
            return period;
    // "Week" and an empty text both end here, since the comparison is exact.
    return std::nullopt;
}

QString displayKey(DatePeriodEnum period)
{
    switch (period) {
    case DatePeriodEnum::day:
        return QStringLiteral("$today");
    case DatePeriodEnum::week:
        return QStringLiteral("$this_week");
    case DatePeriodEnum::month:
        return QStringLiteral("$this_month");
    }
    return {};
}

StartAndEndDate::Period storePeriod(DatePeriodEnum period)
{
    switch (period) {
    case DatePeriodEnum::day:
        return StartAndEndDate::Period::today;
    case DatePeriodEnum::week:
        return StartAndEndDate::Period::thisWeek;
    case DatePeriodEnum::month:
        return StartAndEndDate::Period::thisMonth;
    }
    // Reached only by a value outside the enumerators, such as a cast number.
    return StartAndEndDate::Period::today;
}

} // namespace kairu
