/*
 * Builds the list of months to show from a registry keyed by "yyyy/MM", and answers small
 * questions about months. The list runs from the clock's month back to the registry's first key,
 * and each month's id is then used to look its focus time up. Dates are compared in local time.
 */
#include "app/analytics/MonthListFunctions.h"

#include "app/model/date/DateFormatter.h"
#include "app/store/CachedMonthRow.h"
#include "platform/time/Clock.h"

#include <QRegularExpression>

namespace kairu {

QDateTime parseMonthId(const QString& id)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}/\\d{2}$"));
    if (!form.match(id).hasMatch())
        return {};
    // The pattern checks only the shape; a month such as "2024/13" passes it and is turned down
    // here as an invalid date.
    const QDate first = QDate::fromString(id + QStringLiteral("/01"), QStringLiteral("yyyy/MM/dd"));
    return first.isValid() ? first.startOfDay() : QDateTime();
}

QList<IterMonth> getMonthDates(const QMap<QString, CachedMonthRow>& registry, const Clock& clock)
{
    const QDate today = clock.now().toLocalTime().date();
    QDate earliest = today;
    if (!registry.isEmpty()) {
        // QMap keeps its keys in plain string order, so the first is the earliest "yyyy/MM" month.
        const QDateTime parsed = parseMonthId(registry.firstKey());
        if (parsed.isValid())
            earliest = parsed.date();
    }
    const QDate first(earliest.year(), earliest.month(), 1);
    // From November 2024 to March 2025 this is 12 + (3 - 11) = 4 steps back, hence five rows. An
    // earliest month ahead of today comes out negative and is raised to 0.
    int n = (today.year() - first.year()) * 12 + (today.month() - first.month());
    if (n < 1)
        n = 0;

    QList<IterMonth> months;
    months.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        // Counted from today each time; addMonths shortens a day the month lacks, so 31 March less
        // one month stays in February.
        const QDateTime d = today.addMonths(-i).startOfDay();
        const QString id = DateFormatter::toyyyyMM().string(d);
        const auto row = registry.constFind(id);
        months.append(IterMonth{id, DateFormatter::toMMMM().string(d), DateFormatter::toyyyy().string(d),
                                row == registry.cend() ? 0.0 : row->totalFocusSecond});
    }
    return months;
}

bool isSameMonthAndYear(const QDateTime& date, const QDateTime& now)
{
    const QDate a = date.toLocalTime().date();
    const QDate b = now.toLocalTime().date();
    return a.month() == b.month() && a.year() == b.year();
}

int getTotalMonthDayBasedOnDate(const QDateTime& date)
{
    return date.toLocalTime().date().daysInMonth();
}

int getLatestDayComaparedToMonth(const QDateTime& date, const QDateTime& now, const Clock& clock)
{
    // The clock decides whether the month is still running, while the day comes from the argument.
    // With both on 10 June, a date of 3 June gives 10 and one in May gives 31.
    if (isSameMonthAndYear(date, clock.now()))
        return now.toLocalTime().date().day();
    return getTotalMonthDayBasedOnDate(date);
}

} // namespace kairu
