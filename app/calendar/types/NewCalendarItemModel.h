#pragma once

#include <QString>

namespace kairu {

// What the day calendar's blocks share; the block model itself joins with the calendar views.
struct NewCalendarItemModel
{
    // The light grey of pauses, on the calendar and on the timeline alike.
    inline static const QString pauseColor = QStringLiteral("C7C7C7");
};

} // namespace kairu
