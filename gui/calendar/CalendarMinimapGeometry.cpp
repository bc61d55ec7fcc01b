/*
 * Turns the day's groups, the scroll position and the time into rectangles on a strip. Times
 * become lengths through the width of one hour, while the scroll window is scaled by the
 * calendar's full height.
 */
#include "gui/calendar/CalendarMinimapGeometry.h"

#include <algorithm>

namespace kairu {

namespace {

void addGroups(QList<CalendarMinimapGeometry::Bar>& bars, const QList<GroupedCalendarItemModel>& groups,
               qreal hour)
{
    using G = CalendarMinimapGeometry;
    for (const GroupedCalendarItemModel& group : groups) {
        const qsizetype count = group.items.size();
        // An empty group would divide by zero below.
        if (count == 0)
            continue;
        // Three blocks get (8 - 2) / 3 = 2 each; from nine on the gaps use up the strip and the
        // height is 0.
        const qreal barHeight = std::max<qreal>(0, (G::height - (count - 1) * G::barSpacing) / count);
        for (qsizetype i = 0; i < count; ++i) {
            // At a strip width of 240 an hour is 10, so a block of 7200 seconds is 20 long.
            const NewCalendarItemModel& item = group.items.at(i);
            // Each bar at its own block's start, whatever the length of the others in its group.
            const qreal length = std::max<qreal>(0, item.totalSecond() / 3600 * hour);
            bars.append(
                {QRectF(item.normalizedOffset() * hour, i * (barHeight + G::barSpacing), length, barHeight),
                 item.background()});
        }
    }
}

} // namespace

CalendarMinimapGeometry calendarMinimapGeometry(const CalendarMinimapModel& model, qreal width,
                                                double scrollOffset, double totalCalendarHeight,
                                                const QDateTime& now)
{
    using G = CalendarMinimapGeometry;
    G g;
    const qreal w = std::max<qreal>(0, width);
    g.strip = QRectF(0, 0, w, G::height);
    const qreal hour = w / 24;
    if (model.renderUserCalendar)
        addGroups(g.bars, model.groupedUserCalendarModels, hour);
    addGroups(g.bars, model.groupedSessionCalendarModels, hour);
    if (model.isToday) {
        const QDateTime local = now.toLocalTime();
        const qreal seconds = local.date().startOfDay().msecsTo(local) / 1000.0;
        g.nowLine = QRectF(seconds / 86400 * w, 0, G::nowLineWidth, G::height);
    }
    // Without a height there is nothing to divide by and the window stays empty. For a width of
    // 240, an offset of -480, a full height of 1440 and 720 in view, it starts at 80 and is 120
    // wide.
    if (totalCalendarHeight > 0)
        g.window = QRectF(-scrollOffset / totalCalendarHeight * w, 0,
                          model.totalHeight / totalCalendarHeight * w, G::height);
    return g;
}

} // namespace kairu
