#pragma once

#include "app/calendar/types/NewCalendarItemModel.h"

#include <QList>
#include <QString>

namespace kairu {

// Blocks of a day that overlap in time, laid out side by side as one unit. `id` is the blocks' ids run
// together, in their order.
struct GroupedCalendarItemModel
{
    QString id;
    QList<NewCalendarItemModel> items;
};

} // namespace kairu
