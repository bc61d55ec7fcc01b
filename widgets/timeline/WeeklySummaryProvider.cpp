/*
 * Cuts the calendar into ISO weeks for the shared period summary: weekOf turns an entry's date
 * into the bounds, texts and labels of its week, and the base class does the rest.
 */
#include "widgets/timeline/WeeklySummaryProvider.h"

#include "app/model/date/DateFormatter.h"
#include "app/model/date/DateHelpers.h"

namespace kairu {

namespace {

PeriodSummaryProvider::Period weekOf(const QDateTime& entryDate)
{
    // Week and week-numbering year from one day: read apart, they could straddle New Year's midnight.
    int weekYear = 0;
    // The week's year can differ from the date's: 30 December 2024 lies in week 1 of 2025, and
    // pairing that week with 2024 would pick days a year too early.
    const int week = entryDate.toLocalTime().date().weekNumber(&weekYear);
    const QList<QDateTime> dates = getWeekInterval(weekYear, week);
    const DateFormatter& format = DateFormatter::toMMMdd();
    // The last date is the start of the final day, so the excluded end lies one day later, while
    // the title shows the final day itself.
    return {dates.first(),
            dates.last().date().addDays(1).startOfDay(),
            LocalizedKey{QStringLiteral("%1 \u2013 %2"),
                         {format.string(dates.first()), format.string(dates.last())}},
            LocalizedKey{QStringLiteral("$week %lld"), {QString::number(week)}},
            StatisticEntryType::weekly,
            dates};
}

} // namespace

WeeklySummaryProvider::WeeklySummaryProvider(WindowSummarySource source)
    : PeriodSummaryProvider(std::move(source), weekOf, TimelineReloadPolicy::atEnd())
{
}

WeeklySummaryProvider WeeklySummaryProvider::forExtension(const ExtensionContext& extension,
                                                          const Clock& clock)
{
    return WeeklySummaryProvider(WindowSummarySource::forExtension(extension, clock));
}

} // namespace kairu
