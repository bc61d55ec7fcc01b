#include "app/calendar/ConvertToGrouped.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

namespace kairu {

namespace {

// Seconds since 1970 rounded toward the past, before 1970 too, so a sub-second overlap never counts.
qint64 floorSeconds(const QDateTime& date)
{
    const qint64 msecs = date.toMSecsSinceEpoch();
    const qint64 seconds = msecs / 1000;
    return msecs % 1000 < 0 ? seconds - 1 : seconds;
}

template <typename Slice, typename MakeBlock>
QList<GroupedCalendarItemModel> groupOverlapping(const QList<Slice>& slices, MakeBlock makeBlock)
{
    QList<GroupedCalendarItemModel> groups;
    GroupedCalendarItemModel current;
    qint64 latestEnd = 0; // of any block in the current group, in whole seconds
    const auto close = [&] {
        for (const NewCalendarItemModel& block : std::as_const(current.items))
            current.id += block.id;
        groups.append(std::move(current));
        current = {};
    };
    for (const Slice& slice : slices) {
        NewCalendarItemModel block = makeBlock(slice);
        // Every member counts, not only the last: a block overlapping a long earlier one would otherwise
        // open a group of its own and be drawn over it.
        if (!current.items.isEmpty() && latestEnd <= floorSeconds(block.startDate))
            close();
        const qint64 end = floorSeconds(block.endDate);
        latestEnd = current.items.isEmpty() ? end : std::max(latestEnd, end);
        current.items.append(std::move(block));
    }
    if (!current.items.isEmpty())
        close();
    return groups;
}

} // namespace

QList<GroupedCalendarItemModel>
convertSessionTaskToGrouped(const QList<BreakdownDayWrapper<SessionTaskStruct>>& events,
                            double calendarHeight, const ProjectServicable& projectService)
{
    return groupOverlapping(events, [&](const BreakdownDayWrapper<SessionTaskStruct>& slice) {
        const SessionTaskStruct& task = slice.data;
        // A session over midnight shows all its pauses on each day.
        return NewCalendarItemModel(task.id, slice.startDate, slice.endDate, task.notes, pauses(task.meta),
                                    NewCalendarItemModel::Session{task}, false, calendarHeight,
                                    projectService);
    });
}

QList<GroupedCalendarItemModel>
convertCalendarToGrouped(const QList<BreakdownDayWrapper<EventCalendarDomain>>& events, double calendarHeight,
                         const ProjectServicable& projectService)
{
    return groupOverlapping(events, [&](const BreakdownDayWrapper<EventCalendarDomain>& slice) {
        const EventCalendarDomain& event = slice.data;
        return NewCalendarItemModel(event.id, slice.startDate, slice.endDate, event.notes, {},
                                    NewCalendarItemModel::Calendar{event}, false, calendarHeight,
                                    projectService);
    });
}

} // namespace kairu
