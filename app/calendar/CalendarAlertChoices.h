#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// An alert the event editor offers: none, at the start, or one of eight fixed times before it. An alarm maps
// back to a choice only when its offset is exactly one of these.
class CalendarAlertChoices
{
public:
    enum Case { none, atTime, fiveMin, tenMin, fivteenMin, thirtyMin, oneHour, twoHour, oneDay, twoDay };

    CalendarAlertChoices(Case c = none) : m_case(c) {} // NOLINT: a case is a choice

    // The ten choices in the order the pickers list them.
    static const QList<CalendarAlertChoices>& allCases();
    // The first choice whose offset equals the alarm's relative offset exactly; none for an absolute alarm
    // or an offset not in the list.
    static std::optional<CalendarAlertChoices> fromAlarm(const StoreAlarm& alarm);

    Case kind() const { return m_case; }
    // The display key, which is also the choice's identity.
    QString localizedDescription() const;
    QString id() const { return localizedDescription(); }
    // Seconds from the event's start, negative before it; none for `none`.
    std::optional<double> timeInterval() const;
    // The alarm the choice puts on an event; none for `none`.
    std::optional<StoreAlarm> toAlarm() const;

    friend bool operator==(CalendarAlertChoices a, CalendarAlertChoices b) { return a.m_case == b.m_case; }
    friend size_t qHash(CalendarAlertChoices c, size_t seed = 0) { return qHash(int(c.m_case), seed); }

private:
    Case m_case;
};

} // namespace kairu
