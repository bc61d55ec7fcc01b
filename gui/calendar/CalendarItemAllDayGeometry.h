#pragma once

#include "platform/ui/TextStyle.h"

#include <QRectF>

namespace kairu {

struct NewCalendarItemModel;

// Where the parts of one all-day row go in a row `width` wide: a 3-point accent bar, 4 points of space, the
// title on one line centred in the row's fixed 20 points, 6 points free at the trailing edge. A title that
// does not fit ends in an ellipsis; the row never grows.
struct CalendarItemAllDayGeometry
{
    static constexpr qreal height = 20;
    static constexpr qreal accentWidth = 3;
    static constexpr qreal spacing = 4;
    static constexpr qreal trailing = 6;
    static constexpr double eventBackgroundOpacity = 0.4;

    QRectF row;
    QRectF accentBar;
    // The title's lines as laid out, centred in the row.
    QRectF title;
    double backgroundOpacity = 1;

    static ui::TextStyle titleStyle();
};

CalendarItemAllDayGeometry calendarItemAllDayGeometry(const NewCalendarItemModel& model, qreal width);

} // namespace kairu
