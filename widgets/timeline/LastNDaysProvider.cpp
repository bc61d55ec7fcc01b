/*
 * Builds summary entries for a run of days that ends on the entry's own day. The configured period
 * becomes a day count, windowEndingOn turns that count into two local midnights, and m_source sums
 * the focus seconds between them. Placeholder, snapshot and timeline all go through generateEntry
 * and differ only in the period and dates they pass.
 */
#include "widgets/timeline/LastNDaysProvider.h"

#include "app/model/date/DateHelpers.h"
#include "platform/time/Clock.h"
#include "widgets/timeline/SummaryTimeline.h"

namespace kairu {

LastNDaysProvider::LastNDaysProvider(WindowSummarySource source) : m_source(std::move(source)) {}

LastNDaysProvider LastNDaysProvider::forExtension(const ExtensionContext& extension, const Clock& clock)
{
    return LastNDaysProvider(WindowSummarySource::forExtension(extension, clock));
}

int LastNDaysProvider::lastPeriodToDaysCount(LastPeriod period)
{
    // The raw value alone: a configuration written by a newer app may carry one this build does not know.
    switch (static_cast<int>(period)) {
    case 1:
        return 7;
    case 2:
        return 14;
    case 3:
        return 28;
    default:
        return 30;
    }
}

// Switches on the same raw values as lastPeriodToDaysCount, so a new period needs a case in both;
// with one only there, its window would be right but its title would read $unknown.
LocalizedKey LastNDaysProvider::lastPeriodToTitle(LastPeriod period)
{
    switch (static_cast<int>(period)) {
    case 1:
        return {QStringLiteral("$last_7_days"), {}};
    case 2:
        return {QStringLiteral("$last_fourteen_days"), {}};
    case 3:
        return {QStringLiteral("$last_twenty_eight_days"), {}};
    default:
        return {QStringLiteral("$unknown"), {}};
    }
}

// The last day is itself counted, hence the 1 in the first offset: 7 days ending on 10 March start
// at 10 + (1 - 7), 4 March 00:00, and stop before 11 March 00:00.
LastDaysWindow LastNDaysProvider::windowEndingOn(LastPeriod period, QDate day)
{
    // By calendar days, so a window across a clock change still starts and ends at local midnights.
    return {day.addDays(1 - lastPeriodToDaysCount(period)).startOfDay(), day.addDays(1).startOfDay()};
}

DateStatisticEntry LastNDaysProvider::generateEntry(LastPeriod period, const QDateTime& entryDate) const
{
    // The day is taken in local time, since the date of a UTC value can be the neighbouring one.
    // The same two bounds then feed both the sums and the labels, which keeps each label on the
    // day of its value.
    const auto [start, end] = windowEndingOn(period, entryDate.toLocalTime().date());
    WindowSummary summary = m_source.summaryOfWindow(start, end);
    return DateStatisticEntry{
        lastPeriodToTitle(period),      LocalizedKey{},           entryDate,
        std::move(summary.data),        summary.totalFocusSecond, StatisticEntryType::lastNDays,
        getDateArrayBetween(start, end)};
}

DateStatisticEntry LastNDaysProvider::placeholder(const TimelineProviderContext&)
{
    return generateEntry(LastPeriod::lastTwentyEightDays, m_source.clock().now());
}

void LastNDaysProvider::getSnapshot(const LastPeriodIntent& configuration, const TimelineProviderContext&,
                                    std::function<void(DateStatisticEntry)> completion)
{
    // The gallery shows the real figures too.
    completion(generateEntry(configuration.period, m_source.clock().now()));
}

void LastNDaysProvider::getTimeline(const LastPeriodIntent& configuration, const TimelineProviderContext&,
                                    std::function<void(Timeline<DateStatisticEntry>)> completion)
{
    const LastPeriod period = configuration.period;
    // The lambda borrows the local period by reference; summaryTimeline makes its calls before it
    // returns, so the reference is not used after this function ends.
    completion(summaryTimeline(m_source.clock(), TimelineReloadPolicy::atEnd(),
                               [&](const QDateTime& date) { return generateEntry(period, date); }));
}

LastDaysWindow lastDaysWindow(LastPeriod period, const Clock& clock)
{
    return LastNDaysProvider::windowEndingOn(period, clock.now().toLocalTime().date());
}

} // namespace kairu
