#pragma once

#include <QString>
#include <optional>

namespace kairu {

// An event of the user's calendar store as the event editor and the alerts see it. So far its identity and
// title; the calendar integration adds its times and calendar. A new event has no identifier until it is
// saved.
struct CalendarEvent
{
    std::optional<QString> eventIdentifier;
    // As the user wrote it.
    QString title = {};

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

} // namespace kairu
