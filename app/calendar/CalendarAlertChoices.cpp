/*
 * One table holds the display key and the offset in seconds of each choice, and the picker list,
 * the text and the conversions to and from alarms are all read from it. Rows are found by using
 * the enum value as an index, so the enum and the table must keep the same order and length.
 */
#include "app/calendar/CalendarAlertChoices.h"

#include <array>

namespace kairu {

namespace {

struct AlertRow
{
    CalendarAlertChoices::Case kind;
    const char* key;
    // Empty only in the row for none; zero is a real offset, the start of the event.
    std::optional<double> interval;
};

// In declared order, which is the pickers' order and the order alarms are matched in.
const std::array<AlertRow, 10> alertRows{{
    {CalendarAlertChoices::none, "$none", std::nullopt},
    {CalendarAlertChoices::atTime, "$at_time_of_event", 0.0},
    {CalendarAlertChoices::fiveMin, "$5_min_before", -300.0},
    {CalendarAlertChoices::tenMin, "$10_min_before", -600.0},
    {CalendarAlertChoices::fivteenMin, "$15_min_before", -900.0},
    {CalendarAlertChoices::thirtyMin, "$30_min_before", -1800.0},
    {CalendarAlertChoices::oneHour, "$1_hr_before", -3600.0},
    {CalendarAlertChoices::twoHour, "$2_hr_before", -7200.0},
    {CalendarAlertChoices::oneDay, "$1_day_before", -86400.0},
    {CalendarAlertChoices::twoDay, "$2_day_before", -172800.0},
}};

const AlertRow& rowOf(CalendarAlertChoices::Case kind)
{
    // For example, oneHour has the value 6 and reads the row at index 6, with -3600.
    return alertRows[std::size_t(kind)];
}

} // namespace

const QList<CalendarAlertChoices>& CalendarAlertChoices::allCases()
{
    // Built on the first call and kept, so the returned reference stays valid for callers.
    static const QList<CalendarAlertChoices> cases = [] {
        QList<CalendarAlertChoices> all;
        for (const AlertRow& row : alertRows)
            all.append(row.kind);
        return all;
    }();
    return cases;
}

std::optional<CalendarAlertChoices> CalendarAlertChoices::fromAlarm(const StoreAlarm& alarm)
{
    // The choices count from the start; an alarm counted from the end stays on the event as it is.
    if (!alarm.relativeOffset || alarm.relatedToEnd)
        return std::nullopt;
    // The row without an interval is skipped, so a match is never none. An offset of -600 gives
    // tenMin, while -601 matches nothing.
    for (const AlertRow& row : alertRows)
        if (row.interval && *row.interval == *alarm.relativeOffset)
            return CalendarAlertChoices(row.kind);
    return std::nullopt;
}

QString CalendarAlertChoices::localizedDescription() const
{
    return QString::fromLatin1(rowOf(m_case).key);
}

std::optional<double> CalendarAlertChoices::timeInterval() const
{
    return rowOf(m_case).interval;
}

std::optional<StoreAlarm> CalendarAlertChoices::toAlarm() const
{
    const std::optional<double> interval = timeInterval();
    if (!interval)
        return std::nullopt;
    StoreAlarm alarm;
    alarm.relativeOffset = *interval;
    return alarm;
}

} // namespace kairu
