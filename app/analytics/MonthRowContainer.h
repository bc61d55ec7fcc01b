#pragma once

#include <QList>
#include <QString>

namespace kairu {

class Clock;
struct CachedMonthRow;

// What a month row shows, built from a cached month.
struct MonthRowData
{
    QString monthString;
    QString yearString;
    QString description;
    QList<double> chartData;

    friend bool operator==(const MonthRowData&, const MonthRowData&) = default;
};

// A key that does not parse names the clock's current month; daily totals that are not decimal integers
// are skipped. Any content gives a row.
MonthRowData monthRowContainer(const CachedMonthRow& monthRow, const Clock& clock);

// The per-day totals ("|"-joined decimal integers) scaled so the largest day is 0.9 and an empty day 0.1.
QList<double> monthDailyChartData(const QString& totalSessionSecondDaily);

// What a month row hands its shell: a lone value gets the floor beside it so a chart has two points.
QList<double> monthRowViewChartData(const QList<double>& chartData);

} // namespace kairu
