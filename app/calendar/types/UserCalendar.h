#pragma once

#include <QString>

namespace kairu {

// A calendar of the user's calendar store, as the store names it. The calendar integration fills it in.
struct UserCalendar
{
    QString calendarIdentifier;
    QString title;

    friend bool operator==(const UserCalendar&, const UserCalendar&) = default;
};

} // namespace kairu
