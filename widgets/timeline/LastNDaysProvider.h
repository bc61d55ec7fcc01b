#pragma once

#include "app/automation/types/LegacyIntent.h"
#include "app/model/LocalizedKey.h"
#include "platform/widgetkit/TimelineProvider.h"
#include "widgets/timeline/StatisticEntry.h"
#include "widgets/timeline/WindowSummary.h"

#include <QDate>
#include <QDateTime>

namespace kairu {

class Clock;

// The days a last-days entry covers: from local midnight `start` to `end` (excluded), the local midnight after
// the entry's day.
struct LastDaysWindow
{
    QDateTime start;
    QDateTime end;

    friend bool operator==(const LastDaysWindow&, const LastDaysWindow&) = default;
};

// The last-days summary: the focus seconds of the N days that end with the entry's own day, N as the widget's
// configuration picks it. Renewed after its last entry. Keeps nothing between calls. GUI thread.
class LastNDaysProvider final : public IntentTimelineProvider<DateStatisticEntry, LastPeriodIntent>
{
public:
    explicit LastNDaysProvider(WindowSummarySource source);
    static LastNDaysProvider forExtension(const ExtensionContext& extension, const Clock& clock);

    // 7, 14 or 28 days by the period's raw value 1, 2 or 3; 30 for an unset or unexpected one.
    static int lastPeriodToDaysCount(LastPeriod period);
    static LocalizedKey lastPeriodToTitle(LastPeriod period);
    // The `lastPeriodToDaysCount` days that end with `day`.
    static LastDaysWindow windowEndingOn(LastPeriod period, QDate day);

    // The window, title and labels come from `entryDate`'s day, so each entry of a timeline shows its own.
    DateStatisticEntry generateEntry(LastPeriod period, const QDateTime& entryDate) const;

    // Always the 28 days up to today, whatever the widget is configured to.
    DateStatisticEntry placeholder(const TimelineProviderContext& context) override;
    void getSnapshot(const LastPeriodIntent& configuration, const TimelineProviderContext& context,
                     std::function<void(DateStatisticEntry)> completion) override;
    void getTimeline(const LastPeriodIntent& configuration, const TimelineProviderContext& context,
                     std::function<void(Timeline<DateStatisticEntry>)> completion) override;

private:
    WindowSummarySource m_source;
};

// Today's window, as the widget shows it now.
LastDaysWindow lastDaysWindow(LastPeriod period, const Clock& clock);

} // namespace kairu
