/*
 * Cuts a period into local days and builds the SQL that sorts stored sessions into those a
 * statement can sum and those that must be read whole. The constructor computes the day limits
 * once; `daysTable` turns a chunk of them into a VALUES table that the conditions join against as
 * `days`. `readWholeRows` gathers what the sums leave out: crossing rows first, then rows with a
 * missing date or a start before the first day. Placeholders are positional, so the table's
 * arguments are bound first and `boundArguments` after them.
 */
#include "app/store/PeriodRowSplit.h"

#include "platform/objectstore/Context.h"

#include <QStringList>
#include <QTime>
#include <algorithm>

namespace kairu {
namespace {

constexpr qint64 kHourMs = 3'600'000;
constexpr qint64 kDayMs = 24 * kHourMs;

// Smallest power of two that holds `count`: 5 gives 8, 1024 stays 1024, and 0 gives 1, so the
// VALUES list is never without a row.
qsizetype paddedCount(qsizetype count)
{
    qsizetype padded = 1;
    while (padded < count)
        padded *= 2;
    return padded;
}

QString selectedColumns()
{
    return SessionTask::fetchColumns().join(QLatin1StringView(", "));
}

// Whole rows through SQLite itself: Qt Sql's value per column costs more than the read.
tl::expected<void, StoreError> selectRows(Context& context, const QString& sql, const QVariantList& arguments,
                                          QList<SessionTask>& rows)
{
    // Parameters are bound from index 0 in list order, so `arguments` must follow the order of the
    // `?`s. Rows are appended, which lets several reads build one list.
    return context.selectBound(
        sql,
        [&arguments](NativeStatement& statement) {
            for (int i = 0; i < arguments.size(); ++i)
                statement.bindVariant(i, arguments[i]);
        },
        [&rows](const NativeStatement& row) { rows.append(SessionTask::fromStatement(row)); });
}

} // namespace

// Days come from the local dates, while the bounds keep the exact instants. From Monday 15:00 to
// Thursday 09:00 the days are Monday, Tuesday and Wednesday, yet a session that ended on Monday at
// 14:00 stays out because it ends before the start bound.
PeriodRowSplit::PeriodRowSplit(const QDateTime& startDate, const QDateTime& endDate,
                               const QList<int>& hourMarks)
    : m_first(startDate.toLocalTime().date()), m_last(endDate.toLocalTime().date()),
      m_boundsStart(startDate.toMSecsSinceEpoch()), m_boundsEnd(endDate.toMSecsSinceEpoch()),
      m_markCount(hourMarks.size())
{
    if (!isValid() || m_last <= m_first)
        return;
    m_days.reserve(m_first.daysTo(m_last));
    qint64 index = 0;
    // Each local time costs a time zone look-up: a day starts where the one before it ended.
    const QDateTime firstStart = m_first.startOfDay();
    qint64 start = firstStart.toMSecsSinceEpoch();
    bool startsAtMidnight = firstStart.time() == QTime(0, 0);
    for (QDate date = m_first; date < m_last; date = date.addDays(1), ++index) {
        Day day;
        day.index = index;
        day.start = start;
        const QDateTime next = date.addDays(1).startOfDay();
        day.end = next.toMSecsSinceEpoch();
        const bool endsAtMidnight = next.time() == QTime(0, 0);
        // From midnight to midnight in exactly 24 hours, the day keeps one offset from UTC: its hours lie
        // whole hours after its start, with no look-up. Days around a clock change ask the time zone.
        day.plain = startsAtMidnight && endsAtMidnight && day.end - day.start == kDayMs;
        start = day.end;
        startsAtMidnight = endsAtMidnight;
        day.marks.reserve(hourMarks.size());
        qint64 previous = day.start;
        // Stays true only while the marks do not go backwards and lie within the day; one mark out
        // of order makes the whole day's rows be read instead of summed. On a plain day, marks for
        // hours 6 and 12 lie 21,600,000 and 43,200,000 ms after its start.
        day.summed = day.start < day.end;
        for (const int hour : hourMarks) {
            const qint64 mark = day.plain && hour >= 0 && hour < 24
                                    ? day.start + hour * kHourMs
                                    : QDateTime(date, QTime(hour, 0)).toMSecsSinceEpoch();
            day.summed = day.summed && previous <= mark && mark <= day.end;
            previous = mark;
            day.marks.append(mark);
        }
        m_days.append(std::move(day));
    }
}

QList<QList<PeriodRowSplit::Day>> PeriodRowSplit::dayChunks() const
{
    QList<QList<Day>> chunks;
    // 2500 days give chunks of 1024, 1024 and 452. `Day::index` keeps counting across them, so the
    // second chunk starts at index 1024.
    for (qsizetype from = 0; from < m_days.size(); from += maxDaysPerStatement)
        chunks.append(m_days.mid(from, maxDaysPerStatement));
    return chunks;
}

// Three days with two marks give four rows of six `?`s, the fourth being padding, and 24 arguments
// in row order. Each day must carry `m_markCount` marks, or the arguments shift against the
// columns.
std::pair<QString, QVariantList> PeriodRowSplit::daysTable(const QList<Day>& chunk) const
{
    const qsizetype count = paddedCount(chunk.size());
    const qsizetype columns = 4 + m_markCount;
    QStringList marks(columns, QStringLiteral("?"));
    const QString row = u'(' + marks.join(QLatin1StringView(", ")) + u')';
    QStringList rows(count, row);
    QVariantList arguments;
    arguments.reserve(count * columns);
    for (qsizetype i = 0; i < count; ++i) {
        if (i < chunk.size()) {
            const Day& day = chunk[i];
            arguments << day.start << day.end << int(day.summed) << day.index;
            for (const qint64 mark : day.marks)
                arguments << mark;
        } else {
            // An empty day, [0, 0), holds nothing.
            for (qsizetype column = 0; column < columns; ++column)
                arguments << qint64(0);
        }
    }
    return {QLatin1StringView("(VALUES ") + rows.join(QLatin1StringView(", ")) +
                QLatin1StringView(") AS days"),
            arguments};
}

// Days are half-open and do not overlap, so a row joins one day at most. A session that ends
// exactly when the next day starts fails `endDate < column2` and is read whole instead.
QString PeriodRowSplit::summedCondition()
{
    // The unary plus keeps SQLite on the start-date index: by the end date each day would scan from the
    // window's start.
    return QStringLiteral("t.startDate >= days.column1 AND t.startDate < days.column2 AND +t.endDate < "
                          "days.column2 AND +t.endDate >= t.startDate AND t.pauseSecond IS NOT NULL AND "
                          "days.column3 = 1 AND +t.endDate >= ? AND t.startDate <= ?");
}

QString PeriodRowSplit::dayRowCondition()
{
    return QStringLiteral(
        "t.startDate >= days.column1 AND t.startDate < days.column2 AND t.endDate IS NOT NULL "
        "AND +t.endDate >= ? AND t.startDate <= ?");
}

// A session from 23:00 to 00:30 gives 0; one from 09:00 to 09:25 with stored pause seconds on a
// summed day gives 1. If that second one ended before it started, neither branch would match and
// the result would be NULL, so it is left out.
QString PeriodRowSplit::rowKind()
{
    // The two sides of `summedCondition` and of the crossing rows' condition, on a row of `dayRowCondition`.
    return QStringLiteral(
        "CASE WHEN +t.endDate < days.column2 AND +t.endDate >= t.startDate AND t.pauseSecond "
        "IS NOT NULL AND days.column3 = 1 THEN 1 WHEN +t.endDate >= days.column2 OR "
        "t.pauseSecond IS NULL OR days.column3 = 0 THEN 0 END");
}

tl::expected<QList<SessionTask>, StoreError>
PeriodRowSplit::readWholeRows(Context& context, const QString& typeCondition,
                              const QList<QList<qint64>>& crossingRowIds) const
{
    QList<SessionTask> rows;
    if (m_days.isEmpty())
        return rows;
    // A run's rows in row id order, as the read of a run by its days gives them. The ids go in as one bound
    // JSON array, so one prepared statement serves every count.
    const QString sql = QLatin1StringView("SELECT ") + selectedColumns() +
                        QLatin1StringView(" FROM SessionTask WHERE rowid IN (SELECT value FROM json_each(?)) "
                                          "ORDER BY rowid");
    for (const QList<qint64>& ids : crossingRowIds) {
        if (ids.isEmpty())
            continue;
        // Ids 3 and 17 become the text [3,17]; a comma goes in once the list is longer than its
        // opening bracket.
        QByteArray list = "[";
        for (const qint64 id : ids) {
            if (list.size() > 1)
                list += ',';
            list += QByteArray::number(id);
        }
        list += ']';
        if (auto read = selectRows(context, sql, {QString::fromLatin1(list)}, rows); !read)
            return tl::unexpected(read.error());
    }
    if (auto read = readOtherRows(context, typeCondition, rows); !read)
        return tl::unexpected(read.error());
    return rows;
}

// Takes the rows that `summedCondition` turns away on the same days: reaching the day's end,
// lacking pause seconds or starting on an unsummed day is each enough. `typeCondition` sits inside
// the subselect because `t` is defined only there.
tl::expected<void, StoreError> PeriodRowSplit::readCrossingRows(Context& context, const QList<Day>& chunk,
                                                                const QString& typeCondition,
                                                                QList<SessionTask>& rows) const
{
    auto [table, arguments] = daysTable(chunk);
    arguments << boundArguments();
    const QString sql =
        QLatin1StringView("SELECT ") + selectedColumns() +
        QLatin1StringView(" FROM SessionTask WHERE rowid IN (SELECT t.rowid FROM ") + table +
        QLatin1StringView(" CROSS JOIN SessionTask t WHERE t.startDate >= days.column1 AND t.startDate < "
                          "days.column2 AND t.endDate IS NOT NULL AND (t.endDate >= days.column2 OR "
                          "t.pauseSecond IS NULL OR days.column3 = 0) AND +t.endDate >= ? AND "
                          "t.startDate <= ? AND ") +
        typeCondition + u')';
    return selectRows(context, sql, arguments, rows);
}

// Finds rows that the join on days cannot. None of them repeats a row of `readCrossingRows`, which
// demands a start on a listed day and a stored end, so both can append to one list. `m_days` must
// not be empty, which both `readWholeRows` check first.
tl::expected<void, StoreError> PeriodRowSplit::readOtherRows(Context& context, const QString& typeCondition,
                                                             QList<SessionTask>& rows) const
{
    const qint64 lower = m_days.first().start;
    // With a longest session of three hours and `from` at 01:00, a row must start at 22:00 or
    // later, since an earlier one would have ended before `from`.
    const qint64 from = std::max(lower, m_boundsStart);
    // The longest stored session bounds how early such a row can start, which keeps the read on the index.
    const QString sql =
        QLatin1StringView("SELECT ") + selectedColumns() +
        QLatin1StringView(
            " FROM SessionTask t WHERE ((startDate < ? AND endDate >= ? AND startDate <= ? AND startDate "
            ">= ? - (SELECT max(endDate - startDate) FROM SessionTask)) OR (startDate IS NULL AND "
            "endDate >= ? AND endDate <= ?) OR (endDate IS NULL AND startDate >= ? AND startDate <= ?)) "
            "AND ") +
        typeCondition;
    // The first four arguments serve the rows begun before the first day; then comes one pair of
    // bounds for rows without a start and one for rows without an end.
    return selectRows(
        context, sql,
        {lower, from, m_boundsEnd, from, m_boundsStart, m_boundsEnd, m_boundsStart, m_boundsEnd}, rows);
}

// The rows come chunk by chunk with the other rows last, not sorted by date. The first failed read
// drops what was gathered and returns its error.
tl::expected<QList<SessionTask>, StoreError> PeriodRowSplit::readWholeRows(Context& context,
                                                                           const QString& typeCondition) const
{
    QList<SessionTask> rows;
    if (m_days.isEmpty())
        return rows;
    for (const QList<Day>& chunk : dayChunks()) {
        if (auto read = readCrossingRows(context, chunk, typeCondition, rows); !read)
            return tl::unexpected(read.error());
    }
    if (auto read = readOtherRows(context, typeCondition, rows); !read)
        return tl::unexpected(read.error());
    return rows;
}

} // namespace kairu
