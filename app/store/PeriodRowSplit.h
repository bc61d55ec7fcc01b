#pragma once

#include "app/store/SessionTask.h"
#include "platform/objectstore/StoreError.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <tl/expected.hpp>
#include <utility>

namespace kairu {

class Context;

// How the period figures split the stored sessions between SQL and the day-piece breakdown. A session that
// starts and ends within one local day of the period, meets the period's bounds and has its pause seconds
// stored is summed by SQL from its row; every other one the range query finds is read whole and cut into day
// pieces. The focus total and the analytics sums both go through here, so they count the same rows alike.
class PeriodRowSplit
{
public:
    // Days per statement, padded to a power of two with empty days, so a handful of prepared statements serve
    // every window length.
    static constexpr qsizetype maxDaysPerStatement = 1024;

    // One local day in stored milliseconds: [start, end) with the instants of the asked hours between. A day
    // whose hours do not follow each other within it (a clock change at the wrong time) is not summed: its
    // rows are read whole, so whoever sorts by those hours does it from the local time.
    struct Day
    {
        qint64 index = 0; // whole days from the first
        qint64 start = 0;
        qint64 end = 0;
        QList<qint64> marks;
        bool summed = true;
        // From local midnight to local midnight in exactly 24 hours: every instant of it lies on this local
        // day, its hours whole hours after its start.
        bool plain = false;
    };

    // `hourMarks`: local hours whose instants each day carries, in increasing order.
    PeriodRowSplit(const QDateTime& startDate, const QDateTime& endDate, const QList<int>& hourMarks = {});

    // Both bounds have a local day.
    bool isValid() const { return m_first.isValid() && m_last.isValid(); }
    QDate firstDay() const { return m_first; }
    // The whole local days from the day of the start up to, not including, the day of the end.
    const QList<Day>& days() const { return m_days; }
    // The days in runs of at most `maxDaysPerStatement`.
    QList<QList<Day>> dayChunks() const;

    // "(VALUES (?, …), …) AS days" for one run of days and its arguments. Columns: column1 start, column2
    // end, column3 summed (1 or 0), column4 index, then one per hour mark.
    std::pair<QString, QVariantList> daysTable(const QList<Day>& chunk) const;
    // What a row `t` of a day of that table meets to be summed, with the `?`s of `boundArguments`.
    static QString summedCondition();
    // What a row `t` of a day of that table meets to be either summed or read whole, with the `?`s of
    // `boundArguments`; `rowKind` tells which: 1 summed, 0 read whole, NULL neither.
    static QString dayRowCondition();
    static QString rowKind();

    // The rows `readWholeRows` reads, when a read of `dayRowCondition` has found those of the period's days
    // that `rowKind` reads whole: their row ids, a list per run of days in the order of `dayChunks`.
    tl::expected<QList<SessionTask>, StoreError>
    readWholeRows(Context& context, const QString& typeCondition,
                  const QList<QList<qint64>>& crossingRowIds) const;
    QVariantList boundArguments() const { return {m_boundsStart, m_boundsEnd}; }

    // Every row the sums leave out that may still count, of the types `typeCondition` (a condition on `t`)
    // keeps: those that start on a day of the period and reach past it, lack the stored pause seconds or
    // start on a day read whole; those that began before the first day and ran into it; and those without a
    // start or an end that the range query finds (they read the clock's now there).
    tl::expected<QList<SessionTask>, StoreError> readWholeRows(Context& context,
                                                               const QString& typeCondition) const;

private:
    tl::expected<void, StoreError> readCrossingRows(Context& context, const QList<Day>& chunk,
                                                    const QString& typeCondition,
                                                    QList<SessionTask>& rows) const;
    tl::expected<void, StoreError> readOtherRows(Context& context, const QString& typeCondition,
                                                 QList<SessionTask>& rows) const;

    QDate m_first;
    QDate m_last;
    // The instants asked about. Only records that meet them are read, as the range query does, even where
    // the whole days reach further.
    qint64 m_boundsStart = 0;
    qint64 m_boundsEnd = 0;
    qsizetype m_markCount = 0;
    QList<Day> m_days;
};

} // namespace kairu
