/*
 * Totals focus seconds over a run of local days by letting SQL sum the simple sessions and cutting
 * only the remaining ones into day pieces. `periodFocusTotal` builds a PeriodRowSplit, adds up
 * `sameDaySeconds` for each chunk of days, then adds the total of the rows from `readWholeRows`.
 * Both halves get the same type condition, and the split's row conditions exclude each other, so
 * no session is counted twice. If a statement fails, the partial total is dropped and the records
 * are read through the repository instead.
 */
#include "app/store/PeriodFocusTotal.h"

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/PeriodRowSplit.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/Context.h"

#include <QDebug>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

namespace kairu {
namespace {

// Types other than breaks and pause records are focus; a row without a type reads as focus.
const QString kFocus = QStringLiteral("(t.type IS NULL OR t.type NOT IN ('rest', 'pause'))");

// The summed sessions of one run of days, from their dates and stored pause seconds.
std::optional<double> sameDaySeconds(Context& context, const PeriodRowSplit& split,
                                     const QList<PeriodRowSplit::Day>& days)
{
    auto [table, arguments] = split.daysTable(days);
    // The day table's placeholders come first in the SQL text, so the two bounds must be appended
    // after its arguments.
    arguments << split.boundArguments();
    const QString sql = QLatin1StringView("SELECT sum(t.endDate - t.startDate), total(t.pauseSecond) FROM ") +
                        table + QLatin1StringView(" CROSS JOIN SessionTask t WHERE ") +
                        PeriodRowSplit::summedCondition() + QLatin1StringView(" AND ") + kFocus;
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
    // Dates are in milliseconds and pauses in seconds: 25 minutes with a 60-second pause gives
    // 1,500,000 / 1000 - 60 = 1440. With no matching row the sum is NULL, which reads as 0.
    return double(spanMs) / 1000.0 - pauses;
}

} // namespace

double periodFocusTotal(const BaseSessionTaskCoreDataRepository& repository, const QDateTime& startDate,
                        const QDateTime& endDate)
{
    const PeriodRowSplit split(startDate, endDate);
    const auto landed = [&] {
        return BaseSessionTaskCoreDataRepository::totalFocusSecond(
            repository.getSessionTaskIntersectingRange(startDate, endDate), startDate, endDate);
    };
    if (!split.isValid())
        return landed();
    // Two bounds on the same date also end here, since the day of the end is excluded.
    if (split.days().isEmpty())
        return 0;

    Context& context = repository.context();
    double total = 0;
    for (const QList<PeriodRowSplit::Day>& chunk : split.dayChunks()) {
        const std::optional<double> sums = sameDaySeconds(context, split, chunk);
        if (!sums)
            return landed();
        total += *sums;
    }
    const auto rest = split.readWholeRows(context, kFocus);
    if (!rest) {
        qWarning().noquote() << "Focus total read failed:" << rest.error().localizedDescription();
        return landed();
    }
    return total + BaseSessionTaskCoreDataRepository::totalFocusSecond(
                       toSessionTaskStructs(*rest, repository.clock()), startDate, endDate);
}

} // namespace kairu
