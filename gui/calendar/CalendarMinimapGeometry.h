#pragma once

#include "app/calendar/types/GroupedCalendarItemModel.h"
#include "platform/color/NamedColor.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <optional>

namespace kairu {

// What the minimap draws: the day's blocks, a red line at now on today, and the part of the day in view.
struct CalendarMinimapModel
{
    QList<GroupedCalendarItemModel> groupedSessionCalendarModels;
    QList<GroupedCalendarItemModel> groupedUserCalendarModels;
    // The height of the calendar's visible area.
    double totalHeight = 0;
    bool isToday = false;
    bool renderUserCalendar = false;
};

// Where everything of the minimap goes in a strip `width` wide and 8 high, midnight at the left end, the
// next midnight at the right (an hour is width / 24). A group's bars share the height, top to bottom, 1
// apart; each bar starts at its block's start and is as long as the block; the session bars come after (over)
// the event bars. What reaches past the strip is cut by its rounded mask.
struct CalendarMinimapGeometry
{
    static constexpr qreal height = 8;
    static constexpr qreal barSpacing = 1;
    static constexpr qreal nowLineWidth = 2;
    static constexpr double trackOpacity = 0.05;
    static constexpr double windowOpacity = 0.2;

    struct Bar
    {
        QRectF rect;
        ui::NamedColor color;
    };

    QRectF strip;
    // In drawing order.
    QList<Bar> bars;
    std::optional<QRectF> nowLine;
    // The part of the day in view: from the fraction scrolled past, as wide as the fraction that fits.
    QRectF window;
};

// `scrollOffset` is 0 at the top and falls as the calendar scrolls down; `now` is read only on today.
CalendarMinimapGeometry calendarMinimapGeometry(const CalendarMinimapModel& model, qreal width,
                                                double scrollOffset, double totalCalendarHeight,
                                                const QDateTime& now);

} // namespace kairu
