#pragma once

#include "app/calendar/types/NewCalendarItemModel.h"
#include "platform/color/NamedColor.h"

#include <QDateTime>

namespace kairu {

class ProjectServicable;
class SessionMachineObservable;

// The block of the running session or break, or, while idle, of a session started now with the dial's length.
// Its colour is the block's own: the running category's accent, grey for breaks and for a dial turned below
// zero.
struct ProjectedTimerBlock
{
    NewCalendarItemModel block;
    ui::NamedColor color;
};

// `activeColor` is the theme's accent of the moment; `idleTotalSecond` the idle dial's length, below zero
// when the dial is turned to the break side.
ProjectedTimerBlock projectedTimerBlock(const SessionMachineObservable& store, qint64 idleTotalSecond,
                                        const ui::NamedColor& activeColor, const QDateTime& now,
                                        const ProjectServicable& projectService, double calendarHeight);

} // namespace kairu
