/*
 * Brings the kept sums and session list up to date in two phases: `apply` makes every store read
 * into locals, then changes the kept state with no read left that could fail. Named rows mark
 * days, both where the list last had them and where the store has them now; `runsToSum` turns the
 * marks into runs, and `PeriodSums::sumPeriod` sums each run again. New rows set no marks:
 * `addSums` puts their pieces in, passing over days a run has replaced, so nothing counts twice.
 * Day indices count from the local day of `queryFirstDate`.
 */
#include "app/analytics/PeriodSumsUpdate.h"

#include "app/analytics/DaySums.h"
#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoredValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <vector>

namespace kairu {
namespace {

QDate localDay(const QDateTime& instant)
{
    // Day indices count local dates, and near midnight an instant's UTC date can be a different
    // one.
    return instant.toLocalTime().date();
}

// The days of the period, counted from `firstDay`, that a session may have a piece on: every local day it
// touches, cut to [0, dayCount). Summing a day again that it misses costs nothing wrong.
std::optional<std::pair<qint64, qint64>> touchedDays(const SessionTaskStruct& session, const QDate& firstDay,
                                                     qint64 dayCount)
{
    // Start and end may come in either order; the sorted pair gives the same days for both.
    const auto [from, to] = std::minmax(session.startDate, session.endDate);
    const qint64 first = std::max<qint64>(firstDay.daysTo(localDay(from)), 0);
    // With 7 days, a session over days -1 to 2 gives 0 to 2, while one over days 8 to 9 gives 8 to
    // 6 and so none. A `dayCount` of 0 makes the last day -1, which also gives none.
    const qint64 last = std::min(firstDay.daysTo(localDay(to)), dayCount - 1);
    if (first > last)
        return std::nullopt;
    return std::pair{first, last};
}

// Bounds count as touching: a session that ends exactly at `from` or starts exactly at `to` is in.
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
    // QString's own comparison goes by UTF-16 units and would put characters above U+FFFF before
    // those from U+E000 to U+FFFF; UTF-8 bytes order them the other way round.
    return a.id.toUtf8() < b.id.toUtf8();
}

// Looks at the whole table, not just the period. The SELECT has no FROM, so exactly one row comes
// back, holding 0 or 1.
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
    // An id no longer stored gives no row, so there can be fewer records than ids. The query asks
    // for no order either; `apply` sorts what it lists.
    QList<SessionTaskStruct> found;
    // 1200 ids are read as 500, 500 and 200; no ids means no statement at all.
    for (qsizetype from = 0; from < ids.size(); from += PeriodSumsUpdate::idsPerRead) {
        const QString chunk = QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(ids.mid(from, PeriodSumsUpdate::idsPerRead)))
                .toJson(QJsonDocument::Compact));
        auto read = context.selectBound(
            sql, [&chunk](NativeStatement& statement) { statement.bindText(0, chunk); },
            [&](const NativeStatement& row) {
                found.append(SessionTask::fromStatement(row).toSessionTaskStruct(clock));
            });
        if (!read)
            return tl::unexpected(read.error());
    }
    return found;
}

// The earliest start of the stored sessions that start before `instant` and end at or after it; the bound
// on the longest session only lets the start index find them.
tl::expected<std::optional<QDateTime>, StoreError> earliestRunningInto(Context& context,
                                                                       const QDateTime& instant)
{
    std::optional<QDateTime> earliest;
    // Bound once and used for each `?1`. The lower limit in the query loses nothing: if the
    // longest session lasts 3 hours, one that started more than 3 hours before the instant has
    // ended before it.
    const QVariant at = toStoredDate(instant);
    auto read = context.selectBound(
        QStringLiteral("SELECT min(startDate) FROM SessionTask WHERE startDate < ?1 AND endDate >= ?1 AND "
                       "startDate >= ?1 - (SELECT max(endDate - startDate) FROM SessionTask)"),
        [&at](NativeStatement& statement) { statement.bindVariant(0, at); },
        [&earliest](const NativeStatement& row) {
            // `min` over no rows still gives one row, holding null, which leaves `earliest` empty.
            if (!row.isNull(0))
                earliest = storedDate(row.int64(0));
            if (earliest && !earliest->isValid())
                earliest.reset();
        });
    if (!read)
        return tl::unexpected(read.error());
    return earliest;
}

// Both ends are included: {3, 3} is the single day 3.
struct DayRun
{
    qint64 first;
    qint64 last;
};

// The runs of marked days, each reaching back to the first day of the period of any session running into
// it, joined where they meet.
tl::expected<std::vector<DayRun>, StoreError> runsToSum(Context& context, const std::vector<char>& marked,
                                                        const QDate& firstDay)
{
    // Kept ascending, with at least one day between neighbours, so a new run can only meet those
    // at the back.
    std::vector<DayRun> runs;
    const qint64 dayCount = qint64(marked.size());
    for (qint64 day = 0; day < dayCount; ++day) {
        if (!marked[size_t(day)])
            continue;
        DayRun run{day, day};
        while (run.last + 1 < dayCount && marked[size_t(run.last + 1)])
            ++run.last;
        // Moves the outer loop past this stretch of marks; from here on only the run's first day
        // still changes.
        day = run.last;
        // Each step back can uncover another session running into the new first day, so the store
        // is asked again until none does. Day 0 ends it, as the period itself is cut there.
        while (run.first > 0) {
            auto earliest = earliestRunningInto(context, firstDay.addDays(run.first).startOfDay());
            if (!earliest)
                return tl::unexpected(earliest.error());
            if (!*earliest)
                break;
            // `run.first - 1` makes every turn move back at least one day, so the loop ends. From
            // first day 5, an earliest start on day 3 gives 3, and one on day -2 gives 0.
            run.first = std::max<qint64>(std::min(firstDay.daysTo(localDay(**earliest)), run.first - 1), 0);
        }
        // A run may reach back over several earlier ones. With {1, 2} stored, days 5 to 6 reaching
        // back to 3 meet it, since 3 <= 2 + 1, and the two become {1, 6}.
        while (!runs.empty() && run.first <= runs.back().last + 1) {
            run.first = std::min(run.first, runs.back().first);
            runs.pop_back();
        }
        runs.push_back(run);
    }
    return runs;
}

// All of these must agree before `addSums` joins two sums; otherwise the new one gets its own
// entry.
bool sameKey(const DayPieceSum& a, const DayPieceSum& b)
{
    return a.dayIndex == b.dayIndex && a.dayOfTime == b.dayOfTime && a.type == b.type &&
           a.projectId == b.projectId && a.intentionKey == b.intentionKey;
}

// Adds `more` into `sums`, each into the sum of its key or as a new one, except on the days `replaced`.
void addSums(QList<DayPieceSum>& sums, const QList<DayPieceSum>& more, const std::vector<char>& replaced)
{
    if (more.isEmpty())
        return;
    const auto isReplaced = [&replaced](qint64 day) {
        return day >= 0 && day < qint64(replaced.size()) && replaced[size_t(day)];
    };
    // Positions in `sums` by day, only for the days `more` has. They are positions and not
    // pointers because appending can move the list's storage.
    QHash<qint64, QList<qsizetype>> byDay;
    for (const DayPieceSum& sum : more)
        byDay.insert(sum.dayIndex, {});
    for (qsizetype i = 0; i < sums.size(); ++i) {
        if (const auto day = byDay.find(sums.at(i).dayIndex); day != byDay.end())
            day->append(i);
    }
    for (const DayPieceSum& sum : more) {
        if (isReplaced(sum.dayIndex))
            continue;
        QList<qsizetype>& onDay = byDay[sum.dayIndex];
        const auto same =
            std::find_if(onDay.cbegin(), onDay.cend(), [&](qsizetype i) { return sameKey(sums.at(i), sum); });
        if (same != onDay.cend()) {
            sums[*same].add(sum);
        } else {
            // Noted before the append, while the size is still the new entry's position, so that a
            // later sum in `more` with the same key finds it.
            onDay.append(sums.size());
            sums.append(sum);
        }
    }
}

} // namespace

tl::expected<std::optional<PeriodSumsUpdate::Reread>, StoreError>
PeriodSumsUpdate::apply(Context& context, const Clock& clock, const AnalyticsPeriodBounds& bounds,
                        PeriodSums::Figures& figures, QList<SessionTaskStruct>& sessions,
                        const QHash<QString, ObjectChangeKind>& rows, const Reread& also)
{
    bool readPrevious = also.previous;
    auto undated = hasUndatedRows(context);
    if (!undated)
        return tl::unexpected(undated.error());
    // Nothing kept has changed yet, so the caller still holds its former state.
    if (*undated)
        return std::nullopt;
    auto changed = readById(context, clock, rows.keys());
    if (!changed)
        return tl::unexpected(changed.error());

    const QDate firstDay = localDay(bounds.queryFirstDate);
    // The day `queryLastDate` falls on is not counted: midnight of the 1st to midnight of the 8th
    // gives 7 days, indices 0 to 6. An inverted period gives 0, and then no day can be marked.
    const qint64 dayCount = std::max<qint64>(firstDay.daysTo(localDay(bounds.queryLastDate)), 0);
    std::vector<char> marked(size_t(dayCount), 0);
    for (const auto& [first, last] : also.days) {
        const qint64 from = std::max<qint64>(first, 0);
        const qint64 to = std::min(last, dayCount - 1);
        // {5, 9} in a 7-day period becomes 5 to 6. {8, 9} becomes 8 to 6 and must be skipped, as
        // the fill would get its ends the wrong way round.
        if (from <= to)
            std::fill(marked.begin() + from, marked.begin() + to + 1, 1);
    }
    // Used for a row's old and new place alike. A session that starts exactly at `queryFirstDate`
    // marks day 0 and also has the previous period read, since `touches` includes its bounds.
    const auto mark = [&](const SessionTaskStruct& session) {
        if (const auto days = touchedDays(session, firstDay, dayCount))
            std::fill(marked.begin() + days->first, marked.begin() + days->second + 1, 1);
        if (touches(session, bounds.prevFirstDate, bounds.queryFirstDate))
            readPrevious = true;
    };

    // Where the named rows were: the list knows the period's; a row it lacks that was not new may have been
    // in the previous period.
    QHash<QString, ObjectChangeKind> unseen = rows;
    // Flags by position instead of removal, because a later read may still fail and the list must
    // then be as it was.
    std::vector<char> leaving(size_t(sessions.size()), 0);
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const SessionTaskStruct& session = sessions.at(i);
        // Every named row leaves, even one that stays in the period; its present form comes back
        // through `listed`. What remains in `unseen` are the named rows the list did not have.
        if (rows.contains(session.id)) {
            leaving[size_t(i)] = 1;
            unseen.remove(session.id);
            mark(session);
        }
    }
    for (const ObjectChangeKind kind : std::as_const(unseen))
        readPrevious = readPrevious || kind == ObjectChangeKind::changed;

    // Where they are now. A new row the kept sums cannot hold yet is summed on its own and added, on the
    // days not read again anyway.
    QList<SessionTaskStruct> listed;
    QList<SessionTaskStruct> added;
    for (const SessionTaskStruct& session : std::as_const(*changed)) {
        if (!session.startDate.isValid() || !session.endDate.isValid())
            return std::nullopt;
        const auto kind = unseen.constFind(session.id);
        // An inserted row the list already had is in the kept sums too. Adding its pieces would
        // count it twice, so it is marked like a changed one.
        const bool isNew = kind != unseen.cend() && *kind == ObjectChangeKind::inserted;
        if (!isNew)
            mark(session);
        else if (touches(session, bounds.prevFirstDate, bounds.queryFirstDate))
            readPrevious = true;
        if (PeriodSums::listsSession(session.startDate, session.endDate, bounds.queryFirstDate,
                                     bounds.queryLastDate)) {
            listed.append(session);
            if (isNew)
                added.append(session);
        }
    }

    auto runs = runsToSum(context, marked, firstDay);
    if (!runs)
        return tl::unexpected(runs.error());
    QList<DayPieceSum> summed;
    // Covers the whole runs, which can be wider than `marked` because they reach back.
    std::vector<char> replaced(size_t(dayCount), 0);
    Reread reread;
    for (const DayRun& run : *runs) {
        reread.days.append({run.first, run.last});
        // Run {2, 4} is read from the start of day 2 to the start of day 5. The maximum matters
        // for day 0, where the period may begin later than midnight.
        const QDateTime from = std::max(bounds.queryFirstDate, firstDay.addDays(run.first).startOfDay());
        auto sums = PeriodSums::sumPeriod(context, clock, from, firstDay.addDays(run.last + 1).startOfDay());
        if (!sums)
            return tl::unexpected(sums.error());
        for (DayPieceSum& sum : *sums) {
            // `sumPeriod` counts from the first day it was given: index 1 of a run starting on day
            // 3 is day 4 of the period.
            sum.dayIndex += run.first;
            summed.append(std::move(sum));
        }
        std::fill(replaced.begin() + run.first, replaced.begin() + run.last + 1, 1);
    }
    std::optional<QList<DayPieceSum>> prevSums;
    if (readPrevious) {
        auto read = PeriodSums::sumPeriod(context, clock, bounds.prevFirstDate, bounds.queryFirstDate);
        if (!read)
            return tl::unexpected(read.error());
        prevSums = std::move(*read);
    }

    // Everything read: the kept state changes now.
    qsizetype keptCount = 0;
    // Closes the gaps in place: of five sessions with 1 and 3 leaving, 0, 2 and 4 end up at 0, 1
    // and 2. Their order stays, which the merge below needs.
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        if (leaving[size_t(i)])
            continue;
        if (keptCount != i)
            sessions[keptCount] = std::move(sessions[i]);
        ++keptCount;
    }
    sessions.resize(keptCount);
    std::sort(listed.begin(), listed.end(), listedBefore);
    sessions.append(std::move(listed));
    // Merges the two sorted parts, kept rows before `keptCount` and listed ones from there on.
    std::inplace_merge(sessions.begin(), sessions.begin() + keptCount, sessions.end(), listedBefore);
    // Has to come before the append, or the fresh sums of the same days would be removed as well.
    figures.sums.removeIf([&replaced](const DayPieceSum& sum) {
        return sum.dayIndex >= 0 && sum.dayIndex < qint64(replaced.size()) && replaced[size_t(sum.dayIndex)];
    });
    figures.sums.append(std::move(summed));
    // On a replaced day the store's sums already include the new rows, hence `replaced`.
    addSums(figures.sums,
            sumDayPieces(toBreakdownDayWrapper(added, bounds.queryFirstDate, bounds.queryLastDate, true),
                         firstDay),
            replaced);
    if (prevSums) {
        figures.prevSums = std::move(*prevSums);
        reread.previous = true;
    }
    return reread;
}

} // namespace kairu
