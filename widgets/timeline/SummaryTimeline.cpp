/*
 * Lays out the local midnights from today on and has the caller's function build an entry for
 * each, all before summaryTimeline returns.
 */
#include "widgets/timeline/SummaryTimeline.h"

#include "app/model/date/DateHelpers.h"

namespace kairu {

QList<QDateTime> summaryTimelineDates(const Clock& clock)
{
    const QDateTime today = startOfDay(clock);
    // The end is excluded: from 3 May it is 8 May 00:00, which leaves the midnights of 3, 4, 5, 6
    // and 7 May.
    return getDateArrayBetween(today, today.date().addDays(summaryTimelineLength).startOfDay());
}

Timeline<DateStatisticEntry>
summaryTimeline(const Clock& clock, TimelineReloadPolicy policy,
                const std::function<DateStatisticEntry(const QDateTime&)>& makeEntry)
{
    Timeline<DateStatisticEntry> timeline;
    const QList<QDateTime> dates = summaryTimelineDates(clock);
    timeline.entries.reserve(dates.size());
    for (const QDateTime& date : dates)
        timeline.entries.append(makeEntry(date));
    timeline.policy = std::move(policy);
    return timeline;
}

} // namespace kairu
