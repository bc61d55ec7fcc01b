#include "widgets/timeline/MonthlySummaryProvider.h"

#include "app/model/date/DateFormatter.h"
#include "app/model/date/DateHelpers.h"

namespace kairu {

namespace {

PeriodSummaryProvider::Period monthOf(const QDateTime& entryDate)
{
    const QDateTime start = startOfMonth(entryDate);
    const QDateTime end = start.date().addMonths(1).startOfDay();
    // The month's name and year are used as keys: they show as they are unless a table translates them.
    return {start,
            end,
            LocalizedKey{DateFormatter::toMMMM().string(start), {}},
            LocalizedKey{DateFormatter::toyyyy().string(start), {}},
            StatisticEntryType::monthly,
            getDateArrayBetween(start, end)};
}

} // namespace

// Never renewed by itself: the app's reload ping is what moves it to the next month.
MonthlySummaryProvider::MonthlySummaryProvider(WindowSummarySource source)
    : PeriodSummaryProvider(std::move(source), monthOf, TimelineReloadPolicy::never())
{
}

MonthlySummaryProvider MonthlySummaryProvider::forExtension(const ExtensionContext& extension,
                                                            const Clock& clock)
{
    return MonthlySummaryProvider(WindowSummarySource::forExtension(extension, clock));
}

} // namespace kairu
