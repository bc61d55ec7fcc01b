/*
 * Builds the labels under daily bars from the day's formatted text, marking today by comparing the
 * day with the given now.
 */
#include "app/analytics/OverviewXLabel.h"

#include "app/model/date/DateFormatter.h"

namespace kairu {

namespace {

bool isSameLocalDay(const QDateTime& a, const QDateTime& b)
{
    // Both are converted first, so times held in different zones are compared on one calendar.
    return a.toLocalTime().date() == b.toLocalTime().date();
}

} // namespace

OverviewXLabel weeklyXLabel(const QDateTime& week, const QDateTime& now)
{
    return {{DateFormatter::todd().string(week), DateFormatter::toEEE().string(week).toUpper()},
            true,
            isSameLocalDay(week, now)};
}

OverviewXLabel monthlyXLabel(int idx, const QDateTime& day, const QDateTime& now)
{
    return {{DateFormatter::todd().string(day)}, idx % 3 == 0, isSameLocalDay(day, now)};
}

} // namespace kairu
