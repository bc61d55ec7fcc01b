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
#include <QSqlQuery>
#include <memory>

namespace kairu {
namespace {

// Every type is summed; the reductions tell breaks and pause records apart.
const QString kAnyType = QStringLiteral("1");

void logFailure(const StoreError& error)
{
    qWarning().noquote() << "Failed to fetch data: " + error.localizedDescription();
}

QList<int> partOfDayHours()
{
    return {DayOfTimes::startHour(DayOfTime::morning), DayOfTimes::startHour(DayOfTime::noon),
            DayOfTimes::startHour(DayOfTime::night)};
}

// What `sumDayPieces` tells sums apart by, after the store's texts are read as the records read them.
struct SumKey
{
    qint64 dayIndex;
    QString projectId;
    SessionTaskType type;
    QString intentionKey;
    DayOfTime dayOfTime;

    friend bool operator==(const SumKey&, const SumKey&) = default;
    friend size_t qHash(const SumKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.dayIndex, key.projectId, int(key.type), key.intentionKey,
                          int(key.dayOfTime));
    }
};

// Sums keyed as `sumDayPieces` keys them, in order of first appearance; groups that SQL told apart (a name
// in other letter case, an unknown type text, a missing category) fold together here.
class SumTable
{
public:
    void add(const DayPieceSum& sum)
    {
        const SumKey key{sum.dayIndex, sum.projectId, sum.type, sum.intentionKey, sum.dayOfTime};
        auto it = m_index.constFind(key);
        if (it == m_index.cend()) {
            it = m_index.insert(key, m_sums.size());
            m_sums.append(sum);
            return;
        }
        m_sums[*it].add(sum);
    }
    QList<DayPieceSum> take() { return std::move(m_sums); }

private:
    QHash<SumKey, qsizetype> m_index;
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

// The same-day sessions of one run of days, summed per stored day, category, type, name and part of day.
tl::expected<void, StoreError> readSummedRows(Context& context, const PeriodRowSplit& split,
                                              const QList<PeriodRowSplit::Day>& days, SumTable& table)
{
    // Named, not bound as a pair: a lambda below captures the arguments.
    const auto [daysTable, dayArguments] = split.daysTable(days);
    const QVariantList arguments = dayArguments + split.boundArguments();
    // Pause seconds become whole milliseconds row by row, as each day piece's figure does. The earliest
    // session of a group, equal starts by id, is the one row of the single min(); its start and id come with
    // it.
    const QString sql =
        QLatin1StringView("SELECT days.column4, t.projectId, t.type, t.name, ") + kPartOfDay +
        QLatin1StringView(", sum(t.endDate - t.startDate - CAST(round(t.pauseSecond * 1000) AS INTEGER)), "
                          "sum(t.endDate - t.startDate), count(*), "
                          "min(printf('%09d', t.startDate - days.column1) || ifnull(t.id, '')), t.startDate, "
                          "t.id FROM ") +
        daysTable + QLatin1StringView(" CROSS JOIN SessionTask t WHERE ") +
        PeriodRowSplit::summedCondition() + QLatin1StringView(" GROUP BY 1, 2, 3, 4, 5");
    SessionTask stored; // reads the type text as a record reads it
    return context.selectBound(
        sql,
        [&arguments](NativeStatement& statement) {
            for (int i = 0; i < arguments.size(); ++i)
                statement.bindVariant(i, arguments[i]);
        },
        [&](const NativeStatement& row) {
            stored.type = row.optionalText(2);
            DayPieceSum sum;
            sum.dayIndex = row.int64(0);
            sum.projectId = row.optionalText(1).value_or(QString());
            sum.type = stored.wrappedType();
            sum.firstName = row.optionalText(3).value_or(QString());
            sum.intentionKey = intentionKey(sum.firstName, sum.projectId);
            sum.dayOfTime = partFromColumn(row.int64(4));
            sum.millisecondsMinusPause = row.int64(5);
            sum.spanMilliseconds = row.int64(6);
            sum.pieceCount = row.int64(7);
            sum.sessionCount = sum.pieceCount;
            sum.firstStart = storedDate(row.int64(9)).value_or(QDateTime());
            sum.firstId = row.optionalText(10).value_or(QString());
            table.add(sum);
        });
}

// Whether the session has a day piece the period's figures count.
bool hasPieceIn(const QDateTime& start, const QDateTime& end, const std::pair<QDateTime, QDateTime>& window)
{
    for (const auto& [s, e] : breakdown::detail::splitIntoDays(start, end)) {
        if (s >= window.first && e < window.second)
            return true;
    }
    return false;
}

// The session list of one read: its rows decoded a chunk per job on the worker.
struct SessionDecode : std::enable_shared_from_this<SessionDecode>
{
    Context* context = nullptr;
    std::shared_ptr<const Clock> clock;
    QList<SessionTask> rows;
    QList<SessionTaskStruct> sessions;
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
        for (; next < end; ++next)
            sessions.append(rows[next].toSessionTaskStruct(*clock));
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

tl::expected<QList<DayPieceSum>, StoreError> PeriodSums::sumPeriod(Context& context, const Clock& clock,
                                                                   const QDateTime& startDate,
                                                                   const QDateTime& endDate)
{
    const PeriodRowSplit split(startDate, endDate, partOfDayHours());
    if (!split.isValid() || split.days().isEmpty())
        return QList<DayPieceSum>();
    SumTable table;
    for (const QList<PeriodRowSplit::Day>& chunk : split.dayChunks()) {
        if (auto read = readSummedRows(context, split, chunk, table); !read)
            return tl::unexpected(read.error());
    }
    auto whole = split.readWholeRows(context, kAnyType);
    if (!whole)
        return tl::unexpected(whole.error());
    const auto pieces = toBreakdownDayWrapper(toSessionTaskStructs(*whole, clock), startDate, endDate, true);
    for (const DayPieceSum& sum : sumDayPieces(pieces, split.firstDay()))
        table.add(sum);
    return table.take();
}

PeriodSums::FiguresResult PeriodSums::readFigures(Context& context, const Clock& clock,
                                                  const QDateTime& startDate, const QDateTime& endDate,
                                                  const QDateTime& prevStartDate)
{
    auto sums = sumPeriod(context, clock, startDate, endDate);
    if (!sums)
        return tl::unexpected(sums.error());
    auto prevSums = sumPeriod(context, clock, prevStartDate, startDate);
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
    QList<SessionTask> rows;
    auto read = context.fetch(request, SessionTask::fetchColumns(), [&](const QSqlQuery& row) {
        SessionTask task = SessionTask::fromRow(row);
        if (hasPieceIn(task.unwrappedStartDate(clock), task.unwrappedEndDate(clock), window))
            rows.append(std::move(task));
    });
    if (!read)
        return tl::unexpected(read.error());
    return rows;
}

PeriodSums::Reads PeriodSums::read(StoreWorker& worker, const Clock& clock, const QDateTime& startDate,
                                   const QDateTime& endDate, const QDateTime& prevStartDate)
{
    // Rows without a date read this instant, whichever thread reads them.
    auto now = std::make_shared<const ManualClock>(clock.now());
    Context* context = &worker.context();
    Reads reads;
    reads.figures = worker.run([context, now, startDate, endDate, prevStartDate] {
        auto figures = readFigures(*context, *now, startDate, endDate, prevStartDate);
        if (!figures)
            logFailure(figures.error());
        return figures;
    });
    auto decode = std::make_shared<SessionDecode>();
    decode->context = context;
    decode->clock = now;
    decode->promise.start();
    reads.sessions = decode->promise.future();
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
    return reads;
}

} // namespace kairu
