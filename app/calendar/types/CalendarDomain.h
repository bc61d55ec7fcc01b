#pragma once

#include "platform/calendarstore/StoreRecords.h"

#include <QColor>
#include <QString>

namespace kairu {

// A snapshot of one calendar of the user's calendar store, copied out once; later changes in the store do
// not reach it.
struct CalendarDomain
{
    // The store's calendar identifier.
    QString id;
    // As the user named it.
    QString title;
    // The calendar's display colour, the same in both appearances.
    QColor color;
    bool allowContentModifications = false;
};

CalendarDomain toCalendarDomain(const StoreCalendar& calendar);

} // namespace kairu
