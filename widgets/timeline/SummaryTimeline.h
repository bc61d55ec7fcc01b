#pragma once

#include "platform/widgetkit/Timeline.h"
#include "widgets/timeline/StatisticEntry.h"

#include <QDateTime>
#include <QList>
#include <functional>

namespace kairu {

class Clock;

// The summary widgets' timelines hold five entries, one per local midnight from the start of today; the
// first is already due and shows at once.
inline constexpr int summaryTimelineLength = 5;
QList<QDateTime> summaryTimelineDates(const Clock& clock);

// The timeline of the entries `makeEntry` builds for those dates, in order, each read afresh.
Timeline<DateStatisticEntry>
summaryTimeline(const Clock& clock, TimelineReloadPolicy policy,
                const std::function<DateStatisticEntry(const QDateTime&)>& makeEntry);

} // namespace kairu
