#pragma once

#include "platform/widgetkit/TimelineProvider.h"
#include "widgets/timeline/StatisticEntry.h"
#include "widgets/timeline/WindowSummary.h"

namespace kairu {

// A summary of the calendar period (a week, a month) that holds each entry's own day: the period's focus
// seconds, titled by the period. The weekly and monthly widgets differ only in how they cut the period and
// when their timeline is renewed. Keeps nothing between calls. GUI thread.
class PeriodSummaryProvider : public TimelineProvider<DateStatisticEntry>
{
public:
    // The period that holds one day, and what its entry shows.
    struct Period
    {
        QDateTime start;
        QDateTime end; // excluded
        LocalizedKey title;
        LocalizedKey subtitle;
        StatisticEntryType type;
        QList<QDateTime> dates;
    };
    using PeriodOf = Period (*)(const QDateTime& entryDate);

    PeriodSummaryProvider(WindowSummarySource source, PeriodOf periodOf, TimelineReloadPolicy reload);

    // The window, texts and labels come from `entryDate`'s day, so each entry of a timeline shows its own.
    DateStatisticEntry generateEntry(const QDateTime& entryDate) const;

    DateStatisticEntry placeholder(const TimelineProviderContext& context) override;
    void getSnapshot(const TimelineProviderContext& context,
                     std::function<void(DateStatisticEntry)> completion) override;
    void getTimeline(const TimelineProviderContext& context,
                     std::function<void(Timeline<DateStatisticEntry>)> completion) override;

private:
    WindowSummarySource m_source;
    PeriodOf m_periodOf;
    TimelineReloadPolicy m_reload;
};

} // namespace kairu
