#include "app/analytics/PeriodSumsUpdate.h"

#include "app/analytics/DaySums.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/FetchRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <vector>

namespace kairu {
namespace {

QDate localDay(const QDateTime& instant)
{
    return instant.toLocalTime().date();
}

// The days of the period, counted from `firstDay`, that a session from `start` to `end` may have a piece on:
// every local day it touches, cut to [0, dayCount). Summing a day again that it misses costs nothing wrong.
std::optional<std::pair<qint64, qint64>> touchedDays(const SessionTaskStruct& session, const QDate& firstDay,
                                                     qint64 dayCount)
{
    const auto [from, to] = std::minmax(session.startDate, session.endDate);
    const qint64 first = std::max<qint64>(firstDay.daysTo(localDay(from)), 0);
    const qint64 last = std::min(firstDay.daysTo(localDay(to)), dayCount - 1);
    if (first > last)
        return std::nullopt;
    return std::pair{first, last};
}

bool touches(const SessionTaskStruct& session, const QDateTime& from, const QDateTime& to)
{
    const auto [start, end] = std::minmax(session.startDate, session.endDate);
    return end >= from && start <= to;
}

// The list's order: the stored start, equal starts by id as the store compares texts (their UTF-8 bytes).
bool listedBefore(const SessionTaskStruct& a, const SessionTaskStruct& b)
{
    if (a.startDate != b.startDate)
        return a.startDate < b.startDate;
    return a.id.toUtf8() < b.id.toUtf8();
}

tl::expected<bool, StoreError> hasUndatedRows(Context& context)
{
    bool found = false;
    auto read = context.selectBound(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM SessionTask WHERE startDate IS NULL) OR "
                       "EXISTS (SELECT 1 FROM SessionTask WHERE endDate IS NULL)"),
        [](NativeStatement&) {}, [&found](const NativeStatement& row) { found = row.int64(0) != 0; });
    if (!read)
        return tl::unexpected(read.error());
    return found;
}

// The stored rows with these ids, as records. The ids go in as one bound JSON array, so one prepared
// statement serves every count.
tl::expected<QList<SessionTaskStruct>, StoreError> readById(Context& context, const Clock& clock,
                                                            const QStringList& ids)
{
    const QString sql = QLatin1StringView("SELECT ") +
                        SessionTask::fetchColumns().join(QLatin1StringView(", ")) +
                        QLatin1StringView(" FROM SessionTask WHERE id IN (SELECT value FROM json_each(?))");
    QList<SessionTaskStruct> found;
    for (qsizetype from = 0; from < ids.size(); from += PeriodSumsUpdate::idsPerRead) {
        const QByteArray chunk =
            QJsonDocument(QJsonArray::fromStringList(ids.mid(from, PeriodSumsUpdate::idsPerRead)))
                .toJson(QJsonDocument::Compact);
        auto read = context.selectBound(
            sql, [&chunk](NativeStatement& statement) { statement.bindText(0, QString::fromUtf8(chunk)); },
            [&](const NativeStatement& row) {
                found.append(SessionTask::fromStatement(row).toSessionTaskStruct(clock));
            });
        if (!read)
            return tl::unexpected(read.error());
    }
    return found;
}

} // namespace

tl::expected<std::optional<PeriodSumsUpdate::Kept>, StoreError>
PeriodSumsUpdate::apply(Context& context, const Clock& clock, const AnalyticsPeriodBounds& bounds,
                        const PeriodSums::Figures& figures, const QList<SessionTaskStruct>& sessions,
                        const QHash<QString, ObjectChangeKind>& rows, bool readPrevious)
{
    auto undated = hasUndatedRows(context);
    if (!undated)
        return tl::unexpected(undated.error());
    if (*undated)
        return std::optional<Kept>();
    auto changed = readById(context, clock, rows.keys());
    if (!changed)
        return tl::unexpected(changed.error());

    const QDate firstDay = localDay(bounds.queryFirstDate);
    const qint64 dayCount = std::max<qint64>(firstDay.daysTo(localDay(bounds.queryLastDate)), 0);
    std::vector<char> dayMarked(size_t(dayCount), 0);
    const auto mark = [&](const SessionTaskStruct& session) {
        if (const auto days = touchedDays(session, firstDay, dayCount))
            std::fill(dayMarked.begin() + days->first, dayMarked.begin() + days->second + 1, 1);
        if (touches(session, bounds.prevFirstDate, bounds.queryFirstDate))
            readPrevious = true;
    };

    // Where the named rows were: the list knows the period's; a row it lacks that was not new may have
    // been in the previous period.
    Kept kept;
    kept.sessions.reserve(sessions.size() + changed->size());
    QHash<QString, ObjectChangeKind> unseen = rows;
    for (const SessionTaskStruct& session : sessions) {
        if (!rows.contains(session.id)) {
            kept.sessions.append(session);
            continue;
        }
        unseen.remove(session.id);
        mark(session);
    }
    for (const ObjectChangeKind kind : std::as_const(unseen))
        readPrevious = readPrevious || kind == ObjectChangeKind::changed;

    // Where they are now.
    QList<SessionTaskStruct> listed;
    for (const SessionTaskStruct& session : std::as_const(*changed)) {
        if (!session.startDate.isValid() || !session.endDate.isValid())
            return std::optional<Kept>();
        mark(session);
        if (PeriodSums::listsSession(session.startDate, session.endDate, bounds.queryFirstDate,
                                     bounds.queryLastDate))
            listed.append(session);
    }
    std::sort(listed.begin(), listed.end(), listedBefore);
    const qsizetype keptCount = kept.sessions.size();
    kept.sessions.append(listed);
    std::inplace_merge(kept.sessions.begin(), kept.sessions.begin() + keptCount, kept.sessions.end(),
                       listedBefore);

    // The marked days summed again from the sessions with a piece on one of them. Each of those sessions is
    // cut whole, so it counts once, on its first day in the period, as in a whole read.
    std::vector<qint64> markedBefore(dayMarked.size() + 1, 0);
    for (size_t day = 0; day < dayMarked.size(); ++day)
        markedBefore[day + 1] = markedBefore[day] + dayMarked[day];
    kept.figures.prevSums = figures.prevSums;
    if (markedBefore.back() == 0) {
        kept.figures.sums = figures.sums;
    } else {
        QList<SessionTaskStruct> onMarkedDays;
        for (const SessionTaskStruct& session : std::as_const(kept.sessions)) {
            const auto days = touchedDays(session, firstDay, dayCount);
            if (days && markedBefore[size_t(days->second) + 1] > markedBefore[size_t(days->first)])
                onMarkedDays.append(session);
        }
        const auto isMarked = [&dayMarked](const DayPieceSum& sum) {
            return sum.dayIndex >= 0 && sum.dayIndex < qint64(dayMarked.size()) &&
                   dayMarked[size_t(sum.dayIndex)];
        };
        for (const DayPieceSum& sum : figures.sums)
            if (!isMarked(sum))
                kept.figures.sums.append(sum);
        const QList<DayPieceSum> summed = sumDayPieces(
            toBreakdownDayWrapper(onMarkedDays, bounds.queryFirstDate, bounds.queryLastDate, true), firstDay);
        for (const DayPieceSum& sum : summed)
            if (isMarked(sum))
                kept.figures.sums.append(sum);
    }

    if (readPrevious) {
        auto prevSums = PeriodSums::sumPeriod(context, clock, bounds.prevFirstDate, bounds.queryFirstDate);
        if (!prevSums)
            return tl::unexpected(prevSums.error());
        kept.figures.prevSums = std::move(*prevSums);
        kept.previousRead = true;
    }
    return std::optional<Kept>(std::move(kept));
}

} // namespace kairu
