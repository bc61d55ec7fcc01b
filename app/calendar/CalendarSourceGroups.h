#pragma once

#include "app/calendar/types/UserCalendar.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace kairu {

// One account of the calendar picker: its title and its calendars in the gateway's order.
struct CalendarSourceGroup
{
    QString title;
    QList<UserCalendar> calendars;

    friend bool operator==(const CalendarSourceGroup&, const CalendarSourceGroup&) = default;
};

// The picker's groups: accounts ordered by the code points of their composed (NFC) titles, whatever the
// locale, so capitals come before small letters and a prefix before what extends it.
QList<CalendarSourceGroup> calendarSourceGroups(const QMap<QString, QList<UserCalendar>>& bySource);

// Whether the picker checks `calendar`: it is the selected one, by identifier.
bool isSelectedCalendar(const std::optional<UserCalendar>& selected, const UserCalendar& calendar);

} // namespace kairu
