#pragma once

#include "app/analytics/types/DayOfTime.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskType.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <span>
#include <vector>

namespace kairu {

// The day pieces of a period that share a day, a stored category id, a type, an intention and the part of
// day their session started in, summed. The statistics reduce these sums and nothing else, so a list of
// pieces and sums the store's worker filled give the same figures; milliseconds stay whole until a
// reduction turns them into seconds.
struct DayPieceSum
{
    qint64 dayIndex = 0; // whole local days from the period's first day
    QString projectId;   // as stored in the sessions, known to the category service or not
    SessionTaskType type = SessionTaskType::fullFocus;
    QString intentionKey; // see `intentionKey`
    DayOfTime dayOfTime = DayOfTime::unknown;

    qint64 millisecondsMinusPause = 0; // each piece's length less the session's pauses inside it
    qint64 spanMilliseconds = 0;       // each piece's length, pauses included
    qint64 pieceCount = 0;
    qint64 sessionCount = 0; // sessions whose first piece in the list is summed here
    // The earliest session summed here (equal starts: the smaller id), whose name titles an intention row.
    QString firstName;
    QDateTime firstStart;
    QString firstId;

    friend bool operator==(const DayPieceSum&, const DayPieceSum&) = default;

    // Whether a session starting at `start` with `id` comes before the first one summed here.
    bool precedesFirst(const QDateTime& start, const QString& id) const;
    // Adds `other`, which has the same key.
    void add(const DayPieceSum& other);
};

} // namespace kairu

// Texts, a date and numbers: a year's list of sums grows by moving its memory, not each sum.
Q_DECLARE_TYPEINFO(kairu::DayPieceSum, Q_RELOCATABLE_TYPE);

namespace kairu {

// Sums picked out of a list in its order without copying them, as the reductions read them; the list must
// outlive them.
using DayPieceSumRefs = std::vector<const DayPieceSum*>;
using DayPieceSumSpan = std::span<const DayPieceSum* const>;
DayPieceSumRefs refsOf(const QList<DayPieceSum>& sums);

// The key intentions group under: the name in lower case (the same in every locale, not trimmed), "_" and the
// category id as stored.
QString intentionKey(const QString& name, const QString& projectId);

// The sums of `pieces`, in order of first appearance of their keys. Day indices count from `firstDay`;
// without one neither days nor parts of day are told apart (day 0, part unknown), for reductions that look at
// neither. A session counts once, in the sum of its first piece in the list.
QList<DayPieceSum> sumDayPieces(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                                const QDate& firstDay = {});

// One local day as a period's read worked it out: [start, end) in milliseconds since the epoch and the
// instants its mornings, noons and nights begin at.
struct KnownLocalDay
{
    QDate date;
    qint64 start = 0;
    qint64 end = 0;
    qint64 morning = 0;
    qint64 noon = 0;
    qint64 night = 0;
};
// The same, the pieces' days looked up among `knownDays` first rather than in the time zone.
QList<DayPieceSum> sumDayPieces(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                                const QDate& firstDay, const QList<KnownLocalDay>& knownDays);

// Whole milliseconds as the seconds the statistics hand out.
inline double millisecondsToSeconds(qint64 milliseconds)
{
    return double(milliseconds) / 1000.0;
}

} // namespace kairu
