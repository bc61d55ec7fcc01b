/*
 * Builds summary entries for a calendar period whose limits are decided by the function given to
 * the constructor. An entry starts as a date: m_periodOf turns it into bounds, texts and labels,
 * m_source sums the focus seconds between those bounds, and generateEntry joins the two.
 * Placeholder and snapshot do this for the current time, a timeline for each date of
 * summaryTimeline.
 */
#include "widgets/timeline/PeriodSummaryProvider.h"

#include "platform/time/Clock.h"
#include "widgets/timeline/SummaryTimeline.h"

namespace kairu {

PeriodSummaryProvider::PeriodSummaryProvider(WindowSummarySource source, PeriodOf periodOf,
                                             TimelineReloadPolicy reload)
    : m_source(std::move(source)), m_periodOf(periodOf), m_reload(std::move(reload))
{
}

DateStatisticEntry PeriodSummaryProvider::generateEntry(const QDateTime& entryDate) const
{
    // The period is a local copy, so its texts and labels can be moved into the entry once its
    // bounds have been used for the sums.
    Period period = m_periodOf(entryDate);
    WindowSummary summary = m_source.summaryOfWindow(period.start, period.end);
    return DateStatisticEntry{std::move(period.title), std::move(period.subtitle), entryDate,
                              std::move(summary.data), summary.totalFocusSecond,   period.type,
                              std::move(period.dates)};
}

DateStatisticEntry PeriodSummaryProvider::placeholder(const TimelineProviderContext&)
{
    return generateEntry(m_source.clock().now());
}

void PeriodSummaryProvider::getSnapshot(const TimelineProviderContext&,
                                        std::function<void(DateStatisticEntry)> completion)
{
    completion(generateEntry(m_source.clock().now()));
}

void PeriodSummaryProvider::getTimeline(const TimelineProviderContext&,
                                        std::function<void(Timeline<DateStatisticEntry>)> completion)
{
    completion(summaryTimeline(m_source.clock(), m_reload,
                               [this](const QDateTime& date) { return generateEntry(date); }));
}

} // namespace kairu
