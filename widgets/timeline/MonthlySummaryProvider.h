#pragma once

#include "platform/widgetkit/TimelineProvider.h"
#include "widgets/timeline/StatisticEntry.h"
#include "widgets/timeline/WindowSummary.h"

namespace kairu {

// The monthly summary: the focus seconds of the calendar month that holds the entry's own day. Renewed only
// when the app asks for a reload of every timeline. Keeps nothing between calls. GUI thread.
class MonthlySummaryProvider final : public TimelineProvider<DateStatisticEntry>
{
public:
    explicit MonthlySummaryProvider(WindowSummarySource source);
    static MonthlySummaryProvider forExtension(const ExtensionContext& extension, const Clock& clock);

    // The window, texts and labels come from `entryDate`'s day, so each entry of a timeline shows its own.
    DateStatisticEntry generateEntry(const QDateTime& entryDate) const;

    DateStatisticEntry placeholder(const TimelineProviderContext& context) override;
    void getSnapshot(const TimelineProviderContext& context,
                     std::function<void(DateStatisticEntry)> completion) override;
    void getTimeline(const TimelineProviderContext& context,
                     std::function<void(Timeline<DateStatisticEntry>)> completion) override;

private:
    WindowSummarySource m_source;
};

} // namespace kairu
