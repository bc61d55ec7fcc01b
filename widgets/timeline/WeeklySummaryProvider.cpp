#include "widgets/timeline/WeeklySummaryProvider.h"

#include "app/model/date/DateFormatter.h"
#include "app/model/date/DateHelpers.h"
#include "platform/time/Clock.h"
#include "widgets/timeline/SummaryTimeline.h"

namespace kairu {

WeeklySummaryProvider::WeeklySummaryProvider(WindowSummarySource source) : m_source(std::move(source)) {}

WeeklySummaryProvider WeeklySummaryProvider::forExtension(const ExtensionContext& extension,
                                                          const Clock& clock)
{
    return WeeklySummaryProvider(WindowSummarySource::forExtension(extension, clock));
}

DateStatisticEntry WeeklySummaryProvider::generateEntry(const QDateTime& entryDate) const
{
    // Week and week-numbering year from one day: read apart, they could straddle New Year's midnight.
    int weekYear = 0;
    const int week = entryDate.toLocalTime().date().weekNumber(&weekYear);
    const QList<QDateTime> dates = getWeekInterval(weekYear, week);
    const QDateTime start = dates.first();
    const QDateTime end = dates.last().date().addDays(1).startOfDay();
    const DateFormatter& format = DateFormatter::toMMMdd();
    WindowSummary summary = m_source.summaryOfWindow(start, end);
    return DateStatisticEntry{LocalizedKey{QStringLiteral("%1 \u2013 %2"),
                                           {format.string(dates.first()), format.string(dates.last())}},
                              LocalizedKey{QStringLiteral("$week %lld"), {QString::number(week)}},
                              entryDate,
                              std::move(summary.data),
                              summary.totalFocusSecond,
                              StatisticEntryType::weekly,
                              dates};
}

DateStatisticEntry WeeklySummaryProvider::placeholder(const TimelineProviderContext&)
{
    return generateEntry(m_source.clock().now());
}

void WeeklySummaryProvider::getSnapshot(const TimelineProviderContext&,
                                        std::function<void(DateStatisticEntry)> completion)
{
    completion(generateEntry(m_source.clock().now()));
}

void WeeklySummaryProvider::getTimeline(const TimelineProviderContext&,
                                        std::function<void(Timeline<DateStatisticEntry>)> completion)
{
    completion(summaryTimeline(m_source.clock(), TimelineReloadPolicy::atEnd(),
                               [this](const QDateTime& date) { return generateEntry(date); }));
}

} // namespace kairu
