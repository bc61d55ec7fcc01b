#include "app/store/PeriodFocusTotal.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoredValue.h"

#include <QDate>
#include <QDebug>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <algorithm>
#include <optional>
#include <utility>

namespace kairu {
namespace {

using Day = std::pair<qint64, qint64>; // [local midnight, next local midnight) in stored milliseconds

// The instants asked about, in stored milliseconds. Only records that meet them are read, as the range
// query does, even where the whole days reach further.
struct Bounds
{
    qint64 start = 0;
    qint64 end = 0;
};

// Days per statement, padded to a power of two with empty days, so a handful of prepared statements serve
// every window length.
constexpr qsizetype kMaxDaysPerStatement = 1024;

QList<Day> localDays(QDate first, QDate last)
{
    QList<Day> days;
    days.reserve(first.daysTo(last));
    for (QDate day = first; day < last; day = day.addDays(1))
        days.append({day.startOfDay().toMSecsSinceEpoch(), day.addDays(1).startOfDay().toMSecsSinceEpoch()});
    return days;
}

qsizetype paddedCount(qsizetype count)
{
    qsizetype padded = 1;
    while (padded < count)
        padded *= 2;
    return padded;
}

// "(VALUES (?, ?), …) AS days" and its arguments; an empty day is [0, 0) and holds nothing.
std::pair<QString, QVariantList> daysTable(const QList<Day>& days)
{
    const qsizetype count = paddedCount(days.size());
    QStringList rows(count, QStringLiteral("(?, ?)"));
    QVariantList arguments;
    arguments.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        const Day day = i < days.size() ? days[i] : Day{0, 0};
        arguments << day.first << day.second;
    }
    return {QLatin1StringView("(VALUES ") + rows.join(QLatin1StringView(", ")) +
                QLatin1StringView(") AS days"),
            arguments};
}

// Types other than breaks and pause records are focus; a row without a type reads as focus.
const QString kFocus = QStringLiteral("(t.type IS NULL OR t.type NOT IN ('rest', 'pause'))");

// The sessions that start and end within one of `days`, summed from their dates and stored pause seconds.
// The unary plus keeps SQLite on the start-date index: by the end date each day would scan from the
// window's start.
std::optional<double> sameDaySeconds(Context& context, const QList<Day>& days, Bounds bounds)
{
    auto [table, arguments] = daysTable(days);
    arguments << bounds.start << bounds.end;
    const QString sql =
        QLatin1StringView("SELECT sum(t.endDate - t.startDate), total(t.pauseSecond) FROM ") + table +
        QLatin1StringView(" CROSS JOIN SessionTask t WHERE t.startDate >= days.column1 AND t.startDate < "
                          "days.column2 AND +t.endDate < days.column2 AND +t.endDate >= t.startDate AND "
                          "t.pauseSecond IS NOT NULL AND +t.endDate >= ? AND t.startDate <= ? AND ") +
        kFocus;
    qint64 spanMs = 0;
    double pauses = 0;
    auto done = context.select(sql, arguments, [&](const QSqlQuery& row) {
        spanMs = row.value(0).toLongLong();
        pauses = row.value(1).toDouble();
    });
    if (!done) {
        qWarning().noquote() << "Focus total sum failed:" << done.error().localizedDescription();
        return std::nullopt;
    }
    return double(spanMs) / 1000.0 - pauses;
}

// The rows the sums leave out that can still count: those that start within `days` and reach past their
// day's end or have no stored pause seconds.
bool readCrossingRows(Context& context, const QList<Day>& days, Bounds bounds, QList<SessionTask>& rows)
{
    auto [table, arguments] = daysTable(days);
    arguments << bounds.start << bounds.end;
    const QString sql =
        QLatin1StringView("SELECT ") + SessionTask::fetchColumns().join(QLatin1StringView(", ")) +
        QLatin1StringView(" FROM SessionTask WHERE rowid IN (SELECT t.rowid FROM ") + table +
        QLatin1StringView(" CROSS JOIN SessionTask t WHERE t.startDate >= days.column1 AND t.startDate < "
                          "days.column2 AND t.endDate IS NOT NULL AND (t.endDate >= days.column2 OR "
                          "t.pauseSecond IS NULL) AND +t.endDate >= ? AND "
                          "t.startDate <= ? AND ") +
        kFocus + u')';
    auto done =
        context.select(sql, arguments, [&](const QSqlQuery& row) { rows.append(SessionTask::fromRow(row)); });
    if (!done)
        qWarning().noquote() << "Focus total read failed:" << done.error().localizedDescription();
    return bool(done);
}

// The rows that began before the window's first day and still ran in it, and the rows without a start or an
// end that the range query finds (they read the clock's now there).
bool readOtherRows(Context& context, qint64 lower, Bounds bounds, QList<SessionTask>& rows)
{
    const qint64 from = std::max(lower, bounds.start);
    // The longest stored session bounds how early such a row can start, which keeps the read on the index.
    const QString sql =
        QLatin1StringView("SELECT ") + SessionTask::fetchColumns().join(QLatin1StringView(", ")) +
        QLatin1StringView(
            " FROM SessionTask WHERE (startDate < ? AND endDate >= ? AND startDate <= ? AND startDate "
            ">= ? - (SELECT max(endDate - startDate) FROM SessionTask)) OR (startDate IS NULL AND "
            "endDate >= ? AND endDate <= ?) OR (endDate IS NULL AND startDate >= ? AND startDate <= ?)");
    auto done = context.select(
        sql, {lower, from, bounds.end, from, bounds.start, bounds.end, bounds.start, bounds.end},
        [&](const QSqlQuery& row) { rows.append(SessionTask::fromRow(row)); });
    if (!done)
        qWarning().noquote() << "Focus total read failed:" << done.error().localizedDescription();
    return bool(done);
}

} // namespace

double periodFocusTotal(const BaseSessionTaskCoreDataRepository& repository, const QDateTime& startDate,
                        const QDateTime& endDate)
{
    const QDate first = startDate.toLocalTime().date();
    const QDate last = endDate.toLocalTime().date();
    const auto landed = [&] {
        return BaseSessionTaskCoreDataRepository::totalFocusSecond(
            repository.getSessionTaskIntersectingRange(startDate, endDate), startDate, endDate);
    };
    if (!first.isValid() || !last.isValid())
        return landed();
    const Bounds bounds{startDate.toMSecsSinceEpoch(), endDate.toMSecsSinceEpoch()};
    if (last <= first)
        return 0;

    Context& context = repository.context();
    const QList<Day> days = localDays(first, last);
    double total = 0;
    QList<SessionTask> rest;
    for (qsizetype from = 0; from < days.size(); from += kMaxDaysPerStatement) {
        const QList<Day> chunk = days.mid(from, kMaxDaysPerStatement);
        const std::optional<double> sums = sameDaySeconds(context, chunk, bounds);
        if (!sums || !readCrossingRows(context, chunk, bounds, rest))
            return landed();
        total += *sums;
    }
    if (!readOtherRows(context, days.first().first, bounds, rest))
        return landed();
    return total + BaseSessionTaskCoreDataRepository::totalFocusSecond(
                       toSessionTaskStructs(rest, repository.clock()), startDate, endDate);
}

} // namespace kairu
