#pragma once

#include "platform/color/NamedColor.h"

#include <QString>

namespace kairu {

// A snapshot of one calendar of the user's calendar store, copied out once; later changes in the store do
// not reach it. Only the calendar integration fills it from the store.
struct CalendarDomain
{
    // The store's calendar identifier.
    QString id;
    // As the user named it.
    QString title;
    // The calendar's display colour, the same in both appearances.
    ui::NamedColor color;
    bool allowContentModifications = false;
};

} // namespace kairu
