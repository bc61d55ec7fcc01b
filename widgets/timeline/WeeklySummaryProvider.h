#pragma once

#include "platform/widgetkit/TimelineProvider.h"
#include "widgets/timeline/StatisticEntry.h"
#include "widgets/timeline/WindowSummary.h"

namespace kairu {

// The weekly summary: the focus seconds of the ISO week, Monday to Sunday, that holds the entry's own day.
// Renewed after its last entry. Keeps nothing between calls. GUI thread.
class WeeklySummaryProvider final : public TimelineProvider<DateStatisticEntry>
{
public:
    explicit WeeklySummaryProvider(WindowSummarySource source);
    static WeeklySummaryProvider forExtension(const ExtensionContext& extension, const Clock& clock);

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
