#pragma once

#include "platform/time/Clock.h"

#include <QDateTime>

namespace kairu {

// A range of time: `startDate` included, `endDate` the first instant after it.
struct StartAndEndDate
{
    enum class Period { today, yesterday, thisWeek, lastWeek, thisMonth, lastMonth };

    QDateTime startDate;
    QDateTime endDate;

    friend bool operator==(const StartAndEndDate&, const StartAndEndDate&) = default;

    // The preset for the present moment; weeks are ISO weeks whatever the locale's first weekday.
    static StartAndEndDate period(Period period, const Clock& clock);
};

} // namespace kairu
