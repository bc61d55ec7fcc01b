#include "app/analytics/DayPieceSum.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <utility>

namespace kairu {

namespace {

// The local days met so far, so a piece's day index and its session's part of day are lookups; pieces come
// day after day, so the last day answers most of them.
class LocalDays
{
public:
    explicit LocalDays(const QDate& firstDay) : m_firstDay(firstDay) {}

    qint64 dayIndex(const QDateTime& at)
    {
        if (!m_firstDay.isValid())
            return 0;
        const Day& day = dayOf(at);
        return m_firstDay.daysTo(day.date);
    }

    DayOfTime dayOfTime(const QDateTime& at)
    {
        const Day& day = dayOf(at);
        if (!day.cached)
            return DayOfTimes::fromDate(at);
        const qint64 ms = at.toMSecsSinceEpoch();
        if (ms < day.morning)
            return DayOfTime::midnight;
        if (ms < day.noon)
            return DayOfTime::morning;
        if (ms < day.night)
            return DayOfTime::noon;
        return DayOfTime::night;
    }

private:
    struct Day
    {
        qint64 start = 0;
        qint64 end = 0;
        QDate date;
        // The instants the parts of day begin at; not kept for a day whose bounds the zone cannot give.
        qint64 morning = 0;
        qint64 noon = 0;
        qint64 night = 0;
        bool cached = false;
    };

    const Day& dayOf(const QDateTime& at)
    {
        const qint64 ms = at.toMSecsSinceEpoch();
        if (m_last.cached && ms >= m_last.start && ms < m_last.end)
            return m_last;
        const auto it = m_days.constFind(ms / dayBucket);
        if (it != m_days.cend() && ms >= it->start && ms < it->end) {
            m_last = *it;
            return m_last;
        }
        Day day;
        day.date = at.toLocalTime().date();
        day.start = day.date.startOfDay().toMSecsSinceEpoch();
        day.end = day.date.addDays(1).startOfDay().toMSecsSinceEpoch();
        const auto hourOf = [&day](int hour) {
            return QDateTime(day.date, QTime(hour, 0)).toMSecsSinceEpoch();
        };
        day.morning = hourOf(4);
        day.noon = hourOf(12);
        day.night = hourOf(18);
        day.cached = day.start < day.end && ms >= day.start && ms < day.end && day.start <= day.morning &&
                     day.morning <= day.noon && day.noon <= day.night && day.night <= day.end;
        if (day.cached)
            m_days.insert(ms / dayBucket, day);
        m_last = day;
        return m_last;
    }

    // Sessions of one period start within a few days of each other; a bucket of a day finds a met day fast.
    static constexpr qint64 dayBucket = 24 * 3600 * 1000;
    QDate m_firstDay;
    QHash<qint64, Day> m_days;
    Day m_last;
};

// What sums are told apart by, `Name` being the intention key; pieces are first looked up by their name as
// written, so a name is lower-cased once per new spelling rather than once per piece.
template <typename Name> struct SumKey
{
    qint64 dayIndex;
    QString projectId;
    SessionTaskType type;
    Name name;
    DayOfTime dayOfTime;

    friend bool operator==(const SumKey&, const SumKey&) = default;
    friend size_t qHash(const SumKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.dayIndex, key.projectId, int(key.type), key.name, int(key.dayOfTime));
    }
};
struct RawName
{
    QString text;
    friend bool operator==(const RawName&, const RawName&) = default;
    friend size_t qHash(const RawName& name, size_t seed = 0) { return qHash(name.text, seed); }
};
using RawKey = SumKey<RawName>;
using Key = SumKey<QString>;

struct SessionKey
{
    QString id;
    qint64 start;

    friend bool operator==(const SessionKey&, const SessionKey&) = default;
    friend size_t qHash(const SessionKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.id, key.start);
    }
};

} // namespace

bool DayPieceSum::precedesFirst(const QDateTime& start, const QString& id) const
{
    if (pieceCount == 0)
        return true;
    if (start != firstStart)
        return start < firstStart;
    return id < firstId;
}

void DayPieceSum::add(const DayPieceSum& other)
{
    millisecondsMinusPause += other.millisecondsMinusPause;
    spanMilliseconds += other.spanMilliseconds;
    if (other.pieceCount > 0 && precedesFirst(other.firstStart, other.firstId)) {
        firstName = other.firstName;
        firstStart = other.firstStart;
        firstId = other.firstId;
    }
    pieceCount += other.pieceCount;
    sessionCount += other.sessionCount;
}

QString intentionKey(const QString& name, const QString& projectId)
{
    // QString::toLower follows Unicode's own mapping, never the user's locale.
    return name.toLower() + QLatin1Char('_') + projectId;
}

QList<DayPieceSum> sumDayPieces(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                                const QDate& firstDay)
{
    LocalDays days(firstDay);
    QHash<RawKey, qsizetype> byRawKey;
    QHash<Key, qsizetype> byKey;
    QSet<SessionKey> sessionsSeen;
    QList<DayPieceSum> sums;
    for (const auto& piece : pieces) {
        const SessionTaskStruct& session = piece.data;
        const RawKey raw{days.dayIndex(piece.startDate),
                         session.projectId,
                         session.type,
                         {session.name},
                         days.dayOfTime(session.startDate)};
        auto it = byRawKey.constFind(raw);
        if (it == byRawKey.cend()) {
            const Key key{raw.dayIndex, raw.projectId, raw.type,
                          intentionKey(session.name, session.projectId), raw.dayOfTime};
            auto known = byKey.constFind(key);
            if (known == byKey.cend()) {
                DayPieceSum sum;
                sum.dayIndex = key.dayIndex;
                sum.projectId = key.projectId;
                sum.type = key.type;
                sum.intentionKey = key.name;
                sum.dayOfTime = key.dayOfTime;
                known = byKey.insert(key, sums.size());
                sums.append(std::move(sum));
            }
            it = byRawKey.insert(raw, *known);
        }
        DayPieceSum& sum = sums[*it];
        // The one pause rule of the breakdown, in whole milliseconds: its seconds come from millisecond
        // instants, so the rounding is exact.
        sum.millisecondsMinusPause += std::llround(totalBreakdownDurationMinusPauseSecond(piece) * 1000.0);
        sum.spanMilliseconds += piece.startDate.msecsTo(piece.endDate);
        if (sum.precedesFirst(session.startDate, session.id)) {
            sum.firstName = session.name;
            sum.firstStart = session.startDate;
            sum.firstId = session.id;
        }
        ++sum.pieceCount;
        if (!sessionsSeen.contains({session.id, session.startDate.toMSecsSinceEpoch()})) {
            sessionsSeen.insert({session.id, session.startDate.toMSecsSinceEpoch()});
            ++sum.sessionCount;
        }
    }
    return sums;
}

} // namespace kairu
