#pragma once

#include "platform/codable/Json.h"

#include <QDateTime>
#include <QList>

namespace kairu {

// A reminder to start focusing: on which weekdays (index 0 Sunday to 6 Saturday) and at what time of day
// (only the hour and minute of `date` count, in the local calendar).
struct DailyReminder
{
    QList<bool> weekdays;
    QDateTime date;

    static constexpr int kWeekdayCount = 7;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("weekdays", &DailyReminder::weekdays), field("date", &DailyReminder::date)};
    }
    friend bool operator==(const DailyReminder&, const DailyReminder&) = default;
};

} // namespace kairu
