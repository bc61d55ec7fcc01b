#pragma once

#include "platform/widgetkit/Timeline.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace kairu {

// What the host does with a timeline at `now`. The first entry shows as soon as the timeline arrives; each
// later one from its own date on. The host wakes at the next entry's date or at the renewal the policy asks
// for, whichever comes first; when the renewal is due it asks for a new timeline before drawing anything,
// so an outdated entry is never drawn.
struct TimelineSchedule
{
    qsizetype entryIndex = -1;         // the entry to draw; -1 for an empty timeline
    bool renewNow = false;             // ask the provider for a new timeline first
    std::optional<QDateTime> nextWake; // none: only the app's ping brings a change

    friend bool operator==(const TimelineSchedule&, const TimelineSchedule&) = default;
};

// `entryDates` in the timeline's order.
TimelineSchedule timelineSchedule(const QList<QDateTime>& entryDates, const TimelineReloadPolicy& policy,
                                  const QDateTime& now);

} // namespace kairu
