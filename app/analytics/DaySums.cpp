#include "app/analytics/DaySums.h"

#include "app/analytics/TextSlots.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

namespace kairu {

namespace {

// The local days met so far, so a piece's day index and its session's part of day are lookups; pieces come
// day after day, so the last day answers most of them.
class LocalDays
{
public:
    explicit LocalDays(const QDate& firstDay) : m_firstDay(firstDay) {}

    // Days worked out elsewhere; each must hold its parts of day in order, as a day kept here does.
    void add(const KnownLocalDay& known)
    {
        const Day day{known.start, known.end, known.date, known.morning, known.noon, known.night, true};
        m_days.insert(day.start, day);
    }

    // `ms` is `at` in milliseconds since the epoch.
    qint64 dayIndex(const QDateTime& at, qint64 ms)
    {
        if (!m_firstDay.isValid())
            return 0;
        const Day& day = dayOf(at, ms);
        return m_firstDay.daysTo(day.date);
    }

    DayOfTime dayOfTime(const QDateTime& at, qint64 ms)
    {
        const Day& day = dayOf(at, ms);
        if (!day.cached)
            return DayOfTimes::fromDate(at);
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

    const Day& dayOf(const QDateTime& at, qint64 ms)
    {
        if (m_last.cached && ms >= m_last.start && ms < m_last.end)
            return m_last;
        const auto next = m_days.upperBound(ms);
        if (next != m_days.cbegin() && ms < std::prev(next)->end) {
            m_last = *std::prev(next);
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
            m_days.insert(day.start, day);
        m_last = day;
        return m_last;
    }

    QDate m_firstDay;
    QMap<qint64, Day> m_days; // by the instant each starts at
    Day m_last;
};

// What sums are told apart by, the texts as slots: the stored category id and the intention key.
struct SumKey
{
    qint64 dayIndex;
    qsizetype project;
    qsizetype intention;
    SessionTaskType type;
    DayOfTime dayOfTime;

    friend bool operator==(const SumKey&, const SumKey&) = default;
    friend size_t qHash(const SumKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.dayIndex, key.project, key.intention, int(key.type), int(key.dayOfTime));
    }
};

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

// The category and intention slots of each (category id, name) pair met, one hash of the pair per piece; each
// distinct id and intention key is one shared string.
class Labels
{
public:
    struct Label
    {
        qsizetype project;
        qsizetype intention;
    };

    Label of(const QString& projectId, const QString& name)
    {
        const auto pair = std::pair{projectId, name};
        auto it = m_byPair.constFind(pair);
        if (it == m_byPair.cend())
            it = m_byPair.insert(
                pair, Label{m_projects.slotOf(projectId),
                            m_intentions.slotOf(m_kept.emplace_back(kairu::intentionKey(name, projectId)))});
        return *it;
    }
    const QString& projectId(qsizetype slot) const { return m_projects.text(slot); }
    const QString& intentionKey(qsizetype slot) const { return m_intentions.text(slot); }

private:
    QHash<std::pair<QString, QString>, Label> m_byPair;
    std::list<QString> m_kept; // the keys the slots point into, at stable addresses
    TextSlots m_projects{false};
    TextSlots m_intentions;
};

} // namespace

bool DayPieceSum::precedesFirst(const QDateTime& start, const QString& id) const
{
    if (pieceCount == 0)
        return true;
    // Compared as instants once each: two date comparisons would work both out twice.
    if (start.isValid() && firstStart.isValid()) {
        const qint64 startMs = start.toMSecsSinceEpoch();
        const qint64 firstMs = firstStart.toMSecsSinceEpoch();
        if (startMs != firstMs)
            return startMs < firstMs;
        return id < firstId;
    }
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

DayPieceSumRefs refsOf(const QList<DayPieceSum>& sums)
{
    DayPieceSumRefs refs;
    refs.reserve(size_t(sums.size()));
    for (const DayPieceSum& sum : sums)
        refs.push_back(&sum);
    return refs;
}

QString intentionKey(const QString& name, const QString& projectId)
{
    // QString::toLower follows Unicode's own mapping, never the user's locale.
    return name.toLower() + QLatin1Char('_') + projectId;
}

QList<DayPieceSum> sumDayPieces(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                                const QDate& firstDay)
{
    return sumDayPieces(pieces, firstDay, {});
}

QList<DayPieceSum> sumDayPieces(const QList<BreakdownDayWrapper<SessionTaskStruct>>& pieces,
                                const QDate& firstDay, const QList<KnownLocalDay>& knownDays)
{
    LocalDays days(firstDay);
    for (const KnownLocalDay& known : knownDays)
        days.add(known);
    // Local days cost time zone look-ups, spent only where a day is asked for.
    const bool byDay = firstDay.isValid();
    Labels labels;
    QHash<SumKey, qsizetype> index;
    index.reserve(pieces.size());
    // Only sessions cut at midnight have more pieces than one; the rest count without being remembered.
    QSet<SessionKey> cutSessionsSeen;
    QList<DayPieceSum> sums;
    sums.reserve(pieces.size());
    std::vector<qint64> firstStarts; // each sum's `firstStart` in milliseconds, compared for every piece
    firstStarts.reserve(size_t(pieces.size()));
    for (const auto& piece : pieces) {
        const SessionTaskStruct& session = piece.data;
        // Each instant read once: a date's milliseconds are worked out anew at every reading.
        const qint64 pieceStart = piece.startDate.toMSecsSinceEpoch();
        const qint64 pieceEnd = piece.endDate.toMSecsSinceEpoch();
        const qint64 sessionStart = session.startDate.toMSecsSinceEpoch();
        const bool whole = pieceStart == sessionStart && pieceEnd == session.endDate.toMSecsSinceEpoch();
        const Labels::Label label = labels.of(session.projectId, session.name);
        const SumKey key{byDay ? days.dayIndex(piece.startDate, pieceStart) : 0, label.project,
                         label.intention, session.type,
                         byDay ? days.dayOfTime(session.startDate, sessionStart) : DayOfTime::unknown};
        auto it = index.constFind(key);
        if (it == index.cend()) {
            DayPieceSum sum;
            sum.dayIndex = key.dayIndex;
            sum.projectId = labels.projectId(key.project);
            sum.type = key.type;
            sum.intentionKey = labels.intentionKey(key.intention);
            sum.dayOfTime = key.dayOfTime;
            it = index.insert(key, sums.size());
            sums.append(std::move(sum));
            firstStarts.push_back(0);
        }
        DayPieceSum& sum = sums[*it];
        qint64& firstStart = firstStarts[size_t(*it)];
        // The one pause rule of the breakdown, in whole milliseconds: its seconds come from millisecond
        // instants, so the rounding is exact.
        sum.millisecondsMinusPause += std::llround(totalBreakdownDurationMinusPauseSecond(piece) * 1000.0);
        sum.spanMilliseconds += pieceEnd - pieceStart;
        if (sum.pieceCount == 0 || sessionStart < firstStart ||
            (sessionStart == firstStart && session.id < sum.firstId)) {
            sum.firstName = session.name;
            sum.firstStart = session.startDate;
            sum.firstId = session.id;
            firstStart = sessionStart;
        }
        ++sum.pieceCount;
        if (whole || !cutSessionsSeen.contains({session.id, sessionStart})) {
            if (!whole)
                cutSessionsSeen.insert({session.id, sessionStart});
            ++sum.sessionCount;
        }
    }
    return sums;
}

} // namespace kairu
