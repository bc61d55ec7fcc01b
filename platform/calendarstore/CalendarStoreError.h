#pragma once

#include <QString>

namespace kairu {

// Why the calendar store refused a change.
struct CalendarStoreError
{
    QString message;

    QString localizedDescription() const { return message; }

    friend bool operator==(const CalendarStoreError&, const CalendarStoreError&) = default;
};

} // namespace kairu
