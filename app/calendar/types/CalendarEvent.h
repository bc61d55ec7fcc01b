#pragma once

#include <QString>
#include <optional>

namespace kairu {

// An event of the user's calendar store as the event editor opens it. So far only its identity; the calendar
// integration adds its times, title and calendar. A new event has no identifier until it is saved.
struct CalendarEvent
{
    std::optional<QString> eventIdentifier;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

} // namespace kairu
