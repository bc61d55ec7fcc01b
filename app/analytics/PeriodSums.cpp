#include "app/analytics/PeriodSums.h"

#include "app/analytics/types/DayOfTime.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/PeriodRowSplit.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoreWorker.h"
#include "platform/objectstore/StoredValue.h"
#include "platform/time/Clock.h"

#include <QDebug>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace kairu {
namespace {

// Every type is summed; the reductions tell breaks and pause records apart.
const QString kAnyType = QStringLiteral("1");

QList<int> partOfDayHours()
{
    return {DayOfTimes::startHour(DayOfTime::morning), DayOfTimes::startHour(DayOfTime::noon),
            DayOfTimes::startHour(DayOfTime::night)};
}

// What `sumDayPieces` tells sums apart by besides the day and the part of day: the category id, the type and
// the intention key, as the records read the stored texts.
struct Label
{
    QString projectId;
    SessionTaskType type;
    QString intentionKey;

    friend bool operator==(const Label&, const Label&) = default;
    friend size_t qHash(const Label& label, size_t seed = 0)
    {
        return qHashMulti(seed, label.projectId, int(label.type), label.intentionKey);
    }
};

struct SumKey
{
    qint64 dayIndex;
    int dayOfTime;
    qsizetype label;

    friend bool operator==(const SumKey&, const SumKey&) = default;
    friend size_t qHash(const SumKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.dayIndex, key.dayOfTime, key.label);
    }
};

// Finds a sum by its key: an open table of the sums' indices, doubled when half full. A year has about as
// many sums as sessions, and a hash of nodes spends most of the read allocating and placing them.
class SumIndex
{
public:
    // The index of the sum of `key`; -1 when there is none yet, and `key` is then the next sum's.
    qsizetype findOrAdd(const SumKey& key)
    {
        if ((m_keys.size() + 1) * 2 > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t at = qHash(key) & mask;; at = (at + 1) & mask) {
            const qsizetype slot = m_slots[at];
            if (slot < 0) {
                m_slots[at] = qsizetype(m_keys.size());
                m_keys.push_back(key);
                return -1;
            }
            if (m_keys[size_t(slot)] == key)
                return slot;
        }
    }

private:
    void grow()
    {
        m_slots.assign(std::max<size_t>(64, m_slots.size() * 2), -1);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = 0; i < m_keys.size(); ++i) {
            size_t at = qHash(m_keys[i]) & mask;
            while (m_slots[at] >= 0)
                at = (at + 1) & mask;
            m_slots[at] = qsizetype(i);
        }
    }

    std::vector<SumKey> m_keys;     // each sum's key, by its index
    std::vector<qsizetype> m_slots; // a power of two of them; -1 for a free one
};

// One copy of each distinct text, so the many sums or sessions naming one category share its characters and
// the reductions, which find texts by the address of their characters first, rarely hash one.
class SharedTexts
{
public:
    const QString& shared(const QString& text) { return *m_texts.insert(text); }

private:
    QSet<QString> m_texts;
};

// The labels sums are told apart by besides their day and part of day, each stored triple of texts read once:
// rows whose stored texts differ yet read alike (a name in other letter case, an unknown type text, a missing
// category) share one. A read's two periods share them, as their rows mostly name the same categories and
// intentions.
class SumLabels
{
public:
    // The label of a row's stored category id, type and name, and that name as a record reads it.
    struct StoredLabel
    {
        qsizetype label;
        QString name;
    };

    const StoredLabel& storedLabel(const NativeStatement& row, int projectColumn, int typeColumn,
                                   int nameColumn)
    {
        // The texts as the store holds them, looked up without copying them: one hash and, for a known
        // triple, one comparison per row.
        const std::array<QByteArrayView, 3> texts{row.utf8(projectColumn), row.utf8(typeColumn),
                                                  row.utf8(nameColumn)};
        size_t hash = 0;
        for (const QByteArrayView& text : texts)
            hash = qHashMulti(hash, text.isNull(), qHashBits(text.data(), size_t(text.size())));
        if ((m_stored.size() + 1) * 2 > m_storedSlots.size())
            growStored();
        const size_t mask = m_storedSlots.size() - 1;
        size_t at = hash & mask;
        for (;; at = (at + 1) & mask) {
            const qsizetype slot = m_storedSlots[at];
            if (slot < 0)
                break;
            const StoredEntry& entry = m_stored[size_t(slot)];
            if (entry.hash == hash && entry.holds(texts))
                return entry.label;
        }
        SessionTask stored; // reads the texts as a record reads them
        stored.projectId = row.optionalText(projectColumn);
        stored.type = row.optionalText(typeColumn);
        stored.name = row.optionalText(nameColumn);
        const QString projectId = stored.projectId.value_or(QString());
        StoredEntry& entry = m_stored.emplace_back();
        entry.hash = hash;
        for (size_t i = 0; i < texts.size(); ++i) {
            entry.isNull[i] = texts[i].isNull();
            entry.texts[i] = texts[i].toByteArray();
        }
        entry.label = StoredLabel{
            labelOf(Label{projectId, stored.wrappedType(), intentionKey(stored.wrappedName(), projectId)}),
            stored.wrappedName()};
        m_storedSlots[at] = qsizetype(m_stored.size() - 1);
        return entry.label;
    }

    qsizetype labelOf(const Label& label)
    {
        auto it = m_labelIndex.constFind(label);
        if (it == m_labelIndex.cend()) {
            it = m_labelIndex.insert(label, qsizetype(m_labels.size()));
            m_labels.push_back(
                Label{m_texts.shared(label.projectId), label.type, m_texts.shared(label.intentionKey)});
        }
        return *it;
    }

    const Label& label(qsizetype index) const { return m_labels[size_t(index)]; }

private:
    // A distinct triple of stored texts; NULL told apart from ''.
    struct StoredEntry
    {
        size_t hash = 0;
        std::array<QByteArray, 3> texts;
        std::array<bool, 3> isNull{};
        StoredLabel label;

        bool holds(const std::array<QByteArrayView, 3>& other) const
        {
            for (size_t i = 0; i < other.size(); ++i) {
                if (isNull[i] != other[i].isNull() || QByteArrayView(texts[i]) != other[i])
                    return false;
            }
            return true;
        }
    };

    void growStored()
    {
        m_storedSlots.assign(std::max<size_t>(64, m_storedSlots.size() * 2), -1);
        const size_t mask = m_storedSlots.size() - 1;
        for (size_t i = 0; i < m_stored.size(); ++i) {
            size_t at = m_stored[i].hash & mask;
            while (m_storedSlots[at] >= 0)
                at = (at + 1) & mask;
            m_storedSlots[at] = qsizetype(i);
        }
    }

    SharedTexts m_texts;
    std::deque<StoredEntry> m_stored;     // at stable addresses: a row's label is handed out by reference
    std::vector<qsizetype> m_storedSlots; // a power of two of indices into m_stored; -1 for a free one
    QHash<Label, qsizetype> m_labelIndex;
    std::vector<Label> m_labels;
};

// Sums keyed as `sumDayPieces` keys them, in order of first appearance.
class SumTable
{
public:
    explicit SumTable(SumLabels& labels) : m_labels(labels) {}

    SumLabels& labels() { return m_labels; }

    // The sum of the key, made from `make` when the key is new; the bool tells which.
    template <class Make>
    std::pair<DayPieceSum&, bool> sumAt(qint64 dayIndex, DayOfTime part, qsizetype label, Make&& make)
    {
        const qsizetype found = m_index.findOrAdd(SumKey{dayIndex, int(part), label});
        if (found >= 0)
            return {m_sums[found], false};
        DayPieceSum& sum = m_sums.emplace_back(make());
        const Label& l = m_labels.label(label);
        sum.dayIndex = dayIndex;
        sum.dayOfTime = part;
        sum.projectId = l.projectId;
        sum.type = l.type;
        sum.intentionKey = l.intentionKey;
        return {sum, true};
    }

    void add(const DayPieceSum& sum)
    {
        auto [kept, made] =
            sumAt(sum.dayIndex, sum.dayOfTime,
                  m_labels.labelOf(Label{sum.projectId, sum.type, sum.intentionKey}), [&sum] { return sum; });
        if (!made)
            kept.add(sum);
    }
    QList<DayPieceSum> take() { return std::move(m_sums); }

private:
    SumLabels& m_labels;
    SumIndex m_index; // in step with m_sums
    QList<DayPieceSum> m_sums;
};

// The part of day of a same-day session, from the day's marks bound in the table: columns 5, 6 and 7.
const QString kPartOfDay =
    QStringLiteral("CASE WHEN t.startDate < days.column5 THEN 0 WHEN t.startDate < "
                   "days.column6 THEN 1 WHEN t.startDate < days.column7 THEN 2 ELSE 3 END");

DayOfTime partFromColumn(qint64 value)
{
    static const DayOfTime parts[] = {DayOfTime::midnight, DayOfTime::morning, DayOfTime::noon,
                                      DayOfTime::night};
    return value >= 0 && value < 4 ? parts[value] : DayOfTime::unknown;
}

// The same-day sessions of one run of days, summed per day, stored category, type and name and part of day.
// SQL picks the rows and works out each one's day, part of day and milliseconds less its stored pauses; the
// rows are summed here in one pass over a hash of their stored texts. A GROUP BY sorts every row through a
// temporary tree first, which on a year of sessions costs two to three times the read itself. The same pass
// over the days finds the rows starting on them that are read whole (`crossingRowIds`), rather than a
// second walk over every row of the run.
tl::expected<void, StoreError> readSummedRows(Context& context, const PeriodRowSplit& split,
                                              const QList<PeriodRowSplit::Day>& days, SumTable& table,
                                              QList<qint64>& crossingRowIds)
{
    // Named, not bound as a pair: a lambda below captures the arguments.
    const auto [daysTable, dayArguments] = split.daysTable(days);
    const QVariantList arguments = dayArguments + split.boundArguments();
    // Pause seconds become whole milliseconds row by row, as each day piece's figure does.
    const QString sql =
        QLatin1StringView("SELECT days.column4, t.projectId, t.type, t.name, ") + kPartOfDay +
        QLatin1StringView(", t.endDate - t.startDate - CAST(round(t.pauseSecond * 1000) AS INTEGER), "
                          "t.endDate - t.startDate, t.startDate, t.id, t.rowid, ") +
        PeriodRowSplit::rowKind() + QLatin1StringView(" FROM ") + daysTable +
        QLatin1StringView(" CROSS JOIN SessionTask t WHERE ") + PeriodRowSplit::dayRowCondition();

    auto read = context.selectBound(
        sql,
        [&arguments](NativeStatement& statement) {
            for (int i = 0; i < arguments.size(); ++i)
                statement.bindVariant(i, arguments[i]);
        },
        [&](const NativeStatement& row) {
            if (row.isNull(10))
                return;
            if (row.int64(10) == 0) {
                crossingRowIds.append(row.int64(9));
                return;
            }
            const SumLabels::StoredLabel& label = table.labels().storedLabel(row, 1, 2, 3);
            const qint64 start = row.int64(7);
            auto [sum, made] = table.sumAt(row.int64(0), partFromColumn(row.int64(4)), label.label,
                                           [] { return DayPieceSum(); });
            // Rows come by start within a day, so a sum's first row is nearly always its earliest; equal
            // starts go to the smaller id.
            if (made || start <= sum.firstStart.toMSecsSinceEpoch()) {
                const QString id = row.optionalText(8).value_or(QString());
                if (made || start < sum.firstStart.toMSecsSinceEpoch() || id < sum.firstId) {
                    sum.firstName = label.name;
                    sum.firstStart = storedDate(start).value_or(QDateTime());
                    sum.firstId = id;
                }
            }
            sum.millisecondsMinusPause += row.int64(5);
            sum.spanMilliseconds += row.int64(6);
            ++sum.pieceCount;
            ++sum.sessionCount;
        });
    if (!read)
        return tl::unexpected(read.error());
    return {};
}

// Whether the session has a day piece the period's figures count. `windowMs` is `window` in milliseconds
// since the epoch: a local time compares through the time zone on every use.
bool hasPieceIn(const QDateTime& start, const QDateTime& end, const std::pair<QDateTime, QDateTime>& window,
                const std::pair<qint64, qint64>& windowMs)
{
    // A session inside the window has its first piece there, without cutting it into local days.
    const qint64 startMs = start.toMSecsSinceEpoch();
    const qint64 endMs = end.toMSecsSinceEpoch();
    if (start.isValid() && end.isValid() && window.first.isValid() && window.second.isValid() &&
        startMs <= endMs && startMs >= windowMs.first && startMs < windowMs.second &&
        endMs <= windowMs.second)
        return true;
    for (const auto& [s, e] : breakdown::detail::splitIntoDays(start, end)) {
        if (breakdown::detail::insideWindow(s, e, window.first, window.second))
            return true;
    }
    return false;
}

// The period's days whose parts of day follow each other, as the split worked them out.
QList<KnownLocalDay> knownDays(const PeriodRowSplit& split)
{
    QList<KnownLocalDay> days;
    days.reserve(split.days().size());
    for (const PeriodRowSplit::Day& day : split.days()) {
        if (day.summed && day.marks.size() == 3)
            days.append({split.firstDay().addDays(day.index), day.start, day.end, day.marks[0], day.marks[1],
                         day.marks[2]});
    }
    return days;
}

// The day pieces of the sessions read whole, as `toBreakdownDayWrapper` cuts them for the period, in UTC so
// that they are read without a time zone look-up at every use. A session within the period's plain days is
// cut at the split's own day starts; any other goes through the breakdown's split.
QList<BreakdownDayWrapper<SessionTaskStruct>> wholeRowPieces(const PeriodRowSplit& split,
                                                             const QList<SessionTaskStruct>& sessions,
                                                             const QDateTime& startDate,
                                                             const QDateTime& endDate)
{
    const QList<PeriodRowSplit::Day>& days = split.days();
    const auto window = breakdown::detail::window(startDate, endDate, true);
    const QDateTime lower = window.first.toUTC();
    const QDateTime upper = window.second.toUTC();
    const auto dayOf = [&days](qint64 ms) {
        return std::upper_bound(days.cbegin(), days.cend(), ms,
                                [](qint64 at, const PeriodRowSplit::Day& day) { return at < day.start; }) -
               days.cbegin() - 1;
    };
    const auto utc = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); };
    QList<BreakdownDayWrapper<SessionTaskStruct>> pieces;
    for (const SessionTaskStruct& session : sessions) {
        const bool valid = session.startDate.isValid() && session.endDate.isValid() && !days.isEmpty();
        const qint64 startMs = session.startDate.toMSecsSinceEpoch();
        const qint64 endMs = session.endDate.toMSecsSinceEpoch();
        if (valid && endMs < startMs)
            continue; // no pieces, as the breakdown cuts it
        qsizetype first = -1;
        qsizetype last = -1;
        if (valid && startMs >= days.first().start && endMs < days.last().end) {
            first = dayOf(startMs);
            last = dayOf(endMs);
            for (qsizetype i = first; i <= last && first >= 0; ++i) {
                if (!days[i].plain)
                    first = -1;
            }
        }
        if (first < 0) {
            for (const auto& [s, e] : breakdown::detail::splitIntoDays(session.startDate, session.endDate)) {
                if (breakdown::detail::insideWindow(s, e, lower, upper))
                    pieces.append({s.toUTC(), e.toUTC(), session});
            }
            continue;
        }
        // Every piece lies within the period's days, so none is left out; each but the last ends as the next
        // day starts, and a session ending at a midnight has nothing of the day it starts.
        for (qsizetype i = first; i <= last; ++i) {
            if (i == last && i != first && endMs == days[i].start)
                break;
            pieces.append({i == first ? session.startDate.toUTC() : utc(days[i].start),
                           i == last ? session.endDate.toUTC() : utc(days[i].end), session});
        }
    }
    return pieces;
}

// The session list of one read: its rows decoded a chunk per job on the worker.
struct SessionDecode : std::enable_shared_from_this<SessionDecode>
{
    Context* context = nullptr;
    std::shared_ptr<const Clock> clock;
    QList<SessionTask> rows;
    QList<SessionTaskStruct> sessions;
    SharedTexts texts;
    qsizetype next = 0;
    QPromise<PeriodSums::SessionsResult> promise;

    void finish(PeriodSums::SessionsResult result)
    {
        promise.addResult(std::move(result));
        promise.finish();
    }

    void decodeNext()
    {
        if (promise.isCanceled()) {
            promise.finish();
            return;
        }
        const qsizetype end = std::min(rows.size(), next + PeriodSums::decodeChunk);
        for (; next < end; ++next) {
            SessionTaskStruct& session = sessions.emplace_back(rows[next].toSessionTaskStruct(*clock));
            // Names and categories repeat across a period; one copy of each keeps the list small and
            // quick to filter.
            session.projectId = texts.shared(session.projectId);
            session.name = texts.shared(session.name);
        }
        if (next == rows.size()) {
            rows.clear();
            finish(std::move(sessions));
            return;
        }
        QMetaObject::invokeMethod(
            context, [self = shared_from_this()] { self->decodeNext(); }, Qt::QueuedConnection);
    }
};

} // namespace

void PeriodSums::logFailure(const StoreError& error)
{
    qWarning().noquote() << "Failed to fetch data: " + error.localizedDescription();
}

namespace {

tl::expected<QList<DayPieceSum>, StoreError> sumPeriodWith(Context& context, const Clock& clock,
                                                           const QDateTime& startDate,
                                                           const QDateTime& endDate, SumLabels& labels)
{
    const PeriodRowSplit split(startDate, endDate, partOfDayHours());
    if (!split.isValid() || split.days().isEmpty())
        return QList<DayPieceSum>();
    SumTable table(labels);
    QList<QList<qint64>> crossingRowIds;
    for (const QList<PeriodRowSplit::Day>& chunk : split.dayChunks()) {
        if (auto read = readSummedRows(context, split, chunk, table, crossingRowIds.emplace_back()); !read)
            return tl::unexpected(read.error());
    }
    auto whole = split.readWholeRows(context, kAnyType, crossingRowIds);
    if (!whole)
        return tl::unexpected(whole.error());
    const auto pieces = wholeRowPieces(split, toSessionTaskStructs(*whole, clock), startDate, endDate);
    for (const DayPieceSum& sum : sumDayPieces(pieces, split.firstDay(), knownDays(split)))
        table.add(sum);
    return table.take();
}

} // namespace

tl::expected<QList<DayPieceSum>, StoreError> PeriodSums::sumPeriod(Context& context, const Clock& clock,
                                                                   const QDateTime& startDate,
                                                                   const QDateTime& endDate)
{
    SumLabels labels;
    return sumPeriodWith(context, clock, startDate, endDate, labels);
}

PeriodSums::FiguresResult PeriodSums::readFigures(Context& context, const Clock& clock,
                                                  const QDateTime& startDate, const QDateTime& endDate,
                                                  const QDateTime& prevStartDate)
{
    SumLabels labels;
    auto sums = sumPeriodWith(context, clock, startDate, endDate, labels);
    if (!sums)
        return tl::unexpected(sums.error());
    auto prevSums = sumPeriodWith(context, clock, prevStartDate, startDate, labels);
    if (!prevSums)
        return tl::unexpected(prevSums.error());
    return Figures{std::move(*sums), std::move(*prevSums)};
}

tl::expected<QList<SessionTask>, StoreError> PeriodSums::readSessionRows(Context& context, const Clock& clock,
                                                                         const QDateTime& startDate,
                                                                         const QDateTime& endDate)
{
    const FetchRequest request{
        SessionTask::entityName(),
        BaseSessionTaskCoreDataRepository::intersectingRangePredicate(startDate, endDate),
        {{QStringLiteral("startDate"), true}, {QStringLiteral("id"), true}},
        std::nullopt};
    const auto window = breakdown::detail::window(startDate, endDate, true);
    const std::pair windowMs{window.first.toMSecsSinceEpoch(), window.second.toMSecsSinceEpoch()};
    QList<SessionTask> rows;
    const QVariantList arguments = request.arguments();
    // Through SQLite itself: Qt Sql's value per column costs more than the year's read.
    auto read = context.selectBound(
        request.sql(SessionTask::fetchColumns()),
        [&arguments](NativeStatement& statement) {
            for (int i = 0; i < arguments.size(); ++i)
                statement.bindVariant(i, arguments[i]);
        },
        [&](const NativeStatement& row) {
            SessionTask task = SessionTask::fromStatement(row);
            if (hasPieceIn(task.unwrappedStartDate(clock), task.unwrappedEndDate(clock), window, windowMs))
                rows.append(std::move(task));
        });
    if (!read)
        return tl::unexpected(read.error());
    return rows;
}

bool PeriodSums::listsSession(const QDateTime& start, const QDateTime& end, const QDateTime& startDate,
                              const QDateTime& endDate)
{
    // The range query's three cases over stored milliseconds (its bound on the longest record only picks
    // an index).
    const qint64 s = start.toMSecsSinceEpoch();
    const qint64 e = end.toMSecsSinceEpoch();
    const qint64 from = startDate.toMSecsSinceEpoch();
    const qint64 to = endDate.toMSecsSinceEpoch();
    if (!((s >= from && s <= to) || (e >= from && e <= to) || (s <= from && e >= to)))
        return false;
    const auto window = breakdown::detail::window(startDate, endDate, true);
    return hasPieceIn(start, end, window,
                      {window.first.toMSecsSinceEpoch(), window.second.toMSecsSinceEpoch()});
}

QFuture<PeriodSums::SessionsResult> PeriodSums::readSessions(StoreWorker& worker, const Clock& clock,
                                                             const QDateTime& startDate,
                                                             const QDateTime& endDate)
{
    auto decode = std::make_shared<SessionDecode>();
    decode->context = &worker.context();
    // Rows without a date read this instant, whichever thread reads them.
    decode->clock = std::make_shared<const ManualClock>(clock.now());
    decode->promise.start();
    QFuture<SessionsResult> future = decode->promise.future();
    worker.run([decode, startDate, endDate] {
        auto rows = readSessionRows(*decode->context, *decode->clock, startDate, endDate);
        if (!rows) {
            logFailure(rows.error());
            decode->finish(tl::unexpected(rows.error()));
            return;
        }
        decode->rows = std::move(*rows);
        decode->sessions.reserve(decode->rows.size());
        decode->decodeNext();
    });
    return future;
}

PeriodSums::Reads PeriodSums::read(StoreWorker& worker, const Clock& clock, const QDateTime& startDate,
                                   const QDateTime& endDate, const QDateTime& prevStartDate)
{
    auto now = std::make_shared<const ManualClock>(clock.now());
    Context* context = &worker.context();
    Reads reads;
    reads.figures = worker.run([context, now, startDate, endDate, prevStartDate] {
        auto figures = readFigures(*context, *now, startDate, endDate, prevStartDate);
        if (!figures)
            logFailure(figures.error());
        return figures;
    });
    reads.sessions = readSessions(worker, *now, startDate, endDate);
    return reads;
}

} // namespace kairu
