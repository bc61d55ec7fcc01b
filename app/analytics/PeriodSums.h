#pragma once

#include "app/analytics/DaySums.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/StoreError.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <tl/expected.hpp>

namespace kairu {

class Clock;
class Context;
class StoreWorker;

// A shown period's figures read on the store's worker: the summed day pieces of the period and of the one
// before it, then the period's sessions. Same-day sessions with stored pause seconds are picked by SQL, which
// works out each one's day, part of day and milliseconds less its pauses from bound day values, and summed
// per day, category, type, name and part of day without decoding a pause list; the others are cut into day
// pieces. The sums equal `sumDayPieces` over the pieces of the periods' day-overlap lists.
class PeriodSums
{
public:
    struct Figures
    {
        QList<DayPieceSum> sums;     // day indices from the period's first local day
        QList<DayPieceSum> prevSums; // from the previous period's first local day

        friend bool operator==(const Figures&, const Figures&) = default;
    };
    using FiguresResult = tl::expected<Figures, StoreError>;
    using SessionsResult = tl::expected<QList<SessionTaskStruct>, StoreError>;

    // The two results of one read; the sessions finish after the figures.
    struct Reads
    {
        QFuture<FiguresResult> figures;
        QFuture<SessionsResult> sessions;
    };

    // Pause lists decoded per job on the worker, so that other jobs get their turn between them.
    static constexpr qsizetype decodeChunk = 2000;

    // The summed day pieces of [startDate, endDate] cut to its whole local days, on `context`'s thread. An
    // empty or inverted period has none.
    static tl::expected<QList<DayPieceSum>, StoreError>
    sumPeriod(Context& context, const Clock& clock, const QDateTime& startDate, const QDateTime& endDate);
    // Both periods: [startDate, endDate] and [prevStartDate, startDate].
    static FiguresResult readFigures(Context& context, const Clock& clock, const QDateTime& startDate,
                                     const QDateTime& endDate, const QDateTime& prevStartDate);
    // The stored rows the range query finds for [startDate, endDate] that have a day piece in the period, by
    // start, equal starts by id; pause lists not yet decoded.
    static tl::expected<QList<SessionTask>, StoreError> readSessionRows(Context& context, const Clock& clock,
                                                                        const QDateTime& startDate,
                                                                        const QDateTime& endDate);

    // Whether the period's session list holds a stored session from `start` to `end`: the range query for
    // [startDate, endDate] finds it and it has a day piece in the period.
    static bool listsSession(const QDateTime& start, const QDateTime& end, const QDateTime& startDate,
                             const QDateTime& endDate);

    // Both reads queued on the worker at once, figures first; the clock is read now, on the caller's thread.
    // A failure is logged ("Failed to fetch data: ") and answered; never an empty result in its place.
    // Cancelling the sessions' future stops its decoding.
    static Reads read(StoreWorker& worker, const Clock& clock, const QDateTime& startDate,
                      const QDateTime& endDate, const QDateTime& prevStartDate);
    // The session list alone, queued on the worker.
    static QFuture<SessionsResult> readSessions(StoreWorker& worker, const Clock& clock,
                                                const QDateTime& startDate, const QDateTime& endDate);
    // How a failed read is logged, wherever it was run.
    static void logFailure(const StoreError& error);
};

} // namespace kairu
