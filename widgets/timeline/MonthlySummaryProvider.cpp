#include "widgets/timeline/MonthlySummaryProvider.h"

#include "app/model/date/DateFormatter.h"
#include "app/model/date/DateHelpers.h"
#include "platform/time/Clock.h"
#include "widgets/timeline/SummaryTimeline.h"

namespace kairu {

MonthlySummaryProvider::MonthlySummaryProvider(WindowSummarySource source) : m_source(std::move(source)) {}

MonthlySummaryProvider MonthlySummaryProvider::forExtension(const ExtensionContext& extension,
                                                            const Clock& clock)
{
    return MonthlySummaryProvider(WindowSummarySource::forExtension(extension, clock));
}

DateStatisticEntry MonthlySummaryProvider::generateEntry(const QDateTime& entryDate) const
{
    const QDateTime start = startOfMonth(entryDate);
    const QDateTime end = start.date().addMonths(1).startOfDay();
    WindowSummary summary = m_source.summaryOfWindow(start, end);
    // The month's name and year are used as keys: they show as they are unless a table translates them.
    return DateStatisticEntry{LocalizedKey{DateFormatter::toMMMM().string(start), {}},
                              LocalizedKey{DateFormatter::toyyyy().string(start), {}},
                              entryDate,
                              std::move(summary.data),
                              summary.totalFocusSecond,
                              StatisticEntryType::monthly,
                              getDateArrayBetween(start, end)};
}

DateStatisticEntry MonthlySummaryProvider::placeholder(const TimelineProviderContext&)
{
    return generateEntry(m_source.clock().now());
}

void MonthlySummaryProvider::getSnapshot(const TimelineProviderContext&,
                                         std::function<void(DateStatisticEntry)> completion)
{
    completion(generateEntry(m_source.clock().now()));
}

void MonthlySummaryProvider::getTimeline(const TimelineProviderContext&,
                                         std::function<void(Timeline<DateStatisticEntry>)> completion)
{
    // Never renewed by itself: the app's reload ping is what moves it to the next month.
    completion(summaryTimeline(m_source.clock(), TimelineReloadPolicy::never(),
                               [this](const QDateTime& date) { return generateEntry(date); }));
}

} // namespace kairu
