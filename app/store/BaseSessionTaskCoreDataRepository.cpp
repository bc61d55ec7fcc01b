/*
 * Builds SQL conditions for stored sessions, runs them on one context and turns the rows into
 * SessionTaskStruct values. Reads pass through fetch; the list queries reach it by way of
 * getSessionTaskObjects, which turns a failure into an empty list, and the single lookups by way
 * of fetchOne or storedObject. Edits and single deletions look the row up with storedObject first,
 * because only that keeps "no such record" apart from "could not be read". Placeholders are
 * matched by position, so a condition and its argument list have to change together.
 */
#include "app/store/BaseSessionTaskCoreDataRepository.h"

#include "app/model/breakdown/BreakdownDayWrapper.h"
#include "app/store/PeriodFocusTotal.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoredValue.h"

#include <QDebug>
#include <QSqlQuery>

namespace kairu {
namespace {

// Compared with the type column, which the writes fill through toString, so the filters hold only
// while this spelling is the one stored for a break.
const QString kRest = QStringLiteral("rest");

SortDescriptor byStartDescending()
{
    return {QStringLiteral("startDate"), false};
}

SortDescriptor byEndDescending()
{
    return {QStringLiteral("endDate"), false};
}

// The pauses column: the encoded list, or NULL.
QVariant storedMeta(const std::optional<QByteArray>& meta)
{
    // The null variant still carries the byte-array type, so an absent list is bound as NULL and
    // not as an empty blob.
    return meta ? QVariant(*meta) : QVariant(QMetaType::fromType<QByteArray>());
}

// "projectId IN (?, ?, …)" with one placeholder per id; no ids match nothing.
QString inList(const QString& column, qsizetype count)
{
    // A count of 2 on "projectId" gives "projectId IN (?, ?)", and 0 gives "IN ()", which SQLite
    // accepts. The caller must append exactly `count` arguments.
    QStringList marks(count, QStringLiteral("?"));
    return column + QLatin1StringView(" IN (") + marks.join(QLatin1StringView(", ")) + u')';
}

// The category column for the typed-intention suggestions (asked on every keystroke, newest first, a few
// rows). The unary plus keeps SQLite off the category index, which would fetch and sort every session of
// the categories; on the start-date index it reads newest first and stops at the limit.
QString newestFirstCategoryColumn()
{
    return QStringLiteral("+projectId");
}

// Keeps the order of the list, so the values line up with the placeholders from inList.
QVariantList textArguments(const QStringList& texts)
{
    QVariantList values;
    values.reserve(texts.size());
    for (const QString& text : texts)
        values << toStoredText(text);
    return values;
}

QDateTime startOfLocalDay(const QDateTime& date)
{
    // The conversion to local time has to come before the date is taken: 23:30 UTC is already
    // 01:30 of the next day at UTC+2. startOfDay also copes with days on which a clock change
    // skips midnight.
    return date.toLocalTime().date().startOfDay();
}

} // namespace

// Both are kept as references, so the context and the clock must outlive the repository.
BaseSessionTaskCoreDataRepository::BaseSessionTaskCoreDataRepository(Context& context, const Clock& clock)
    : m_context(context), m_clock(clock)
{
}

tl::expected<QList<SessionTask>, StoreError>
BaseSessionTaskCoreDataRepository::fetch(const FetchRequest& request) const
{
    QList<SessionTask> tasks;
    // Rows are collected as they arrive. If the fetch fails, those already read are dropped with
    // the list, so a caller gets a complete result or an error, never a part.
    auto done = m_context.fetch(request, SessionTask::fetchColumns(),
                                [&](const QSqlQuery& row) { tasks.append(SessionTask::fromRow(row)); });
    if (!done)
        return tl::unexpected(done.error());
    return tasks;
}

QList<SessionTask>
BaseSessionTaskCoreDataRepository::getSessionTaskObjects(const std::optional<Predicate>& predicate,
                                                         std::optional<int> limit) const
{
    // With a limit, the descending order decides which rows survive: those that started latest.
    auto tasks = fetch(FetchRequest{SessionTask::entityName(), predicate, {byStartDescending()}, limit});
    if (!tasks) {
        // Lists have no error path; the failure is logged and the list comes back empty.
        qWarning().noquote() << "Session fetch failed:" << tasks.error().localizedDescription();
        // A caller cannot tell this from a query that matched nothing, so no write should be
        // decided on an empty list.
        return {};
    }
    return *tasks;
}

QList<SessionTaskStruct>
BaseSessionTaskCoreDataRepository::getSessionTasks(const std::optional<Predicate>& predicate,
                                                   std::optional<int> limit) const
{
    return toSessionTaskStructs(getSessionTaskObjects(predicate, limit), m_clock);
}

// With a null `sort` the query has no order and any matching row may come back, so pass one unless
// the condition can match a single row.
std::optional<SessionTask>
BaseSessionTaskCoreDataRepository::fetchOne(const std::optional<Predicate>& predicate,
                                            const SortDescriptor* sort) const
{
    FetchRequest request{SessionTask::entityName(), predicate, {}, 1};
    if (sort)
        request.sortDescriptors << *sort;
    auto tasks = fetch(request);
    // A failed read and an empty result become the same answer here, and nothing is logged.
    if (!tasks || tasks->isEmpty())
        return std::nullopt;
    return tasks->first();
}

// Has three outcomes: an error, a success holding no row, and a success holding the row. Callers
// must check both layers. No sort is needed, as ids are unique.
tl::expected<std::optional<SessionTask>, StoreError>
BaseSessionTaskCoreDataRepository::storedObject(const QString& id) const
{
    auto tasks = fetch(FetchRequest{
        SessionTask::entityName(), Predicate{QStringLiteral("id = ?"), {toStoredText(id)}}, {}, 1});
    if (!tasks)
        return tl::unexpected(tasks.error());
    if (tasks->isEmpty())
        return std::optional<SessionTask>();
    return tasks->first();
}

std::optional<SessionTask> BaseSessionTaskCoreDataRepository::getCoreDataObject(const QString& id) const
{
    auto found = storedObject(id);
    // Drops the error layer of storedObject, so a failed read looks like a missing record to this
    // method's callers, get among them.
    return found ? *found : std::nullopt;
}

std::optional<SessionTaskStruct> BaseSessionTaskCoreDataRepository::get(const QString& id) const
{
    auto task = getCoreDataObject(id);
    return task ? std::optional(task->toSessionTaskStruct(m_clock)) : std::nullopt;
}

// The type test uses IS NOT because a plain != against a NULL type yields NULL, which would drop
// those rows.
std::optional<SessionTaskStruct> BaseSessionTaskCoreDataRepository::getLastSession() const
{
    // A named variable, since fetchOne takes the address of the sort and a temporary has none to
    // give.
    const SortDescriptor sort = byEndDescending();
    // A record without a type reads as a focus session, so it is not a break.
    auto task = fetchOne(
        Predicate{QStringLiteral("endDate <= ? AND type IS NOT ?"), {toStoredDate(m_clock.now()), kRest}},
        &sort);
    return task ? std::optional(task->toSessionTaskStruct(m_clock)) : std::nullopt;
}

QList<SessionTaskStruct> BaseSessionTaskCoreDataRepository::getAll(std::optional<int> limit) const
{
    return getSessionTasks(std::nullopt, limit);
}

QList<SessionTaskStruct> BaseSessionTaskCoreDataRepository::getActiveSessionWith(
    const QString& titleContains, const QStringList& projectIds, std::optional<int> limit) const
{
    // The order follows the placeholders: title, break type, then the ids, so two ids make four
    // arguments. unicode_contains is not built into SQLite and must be registered on the
    // connection.
    QVariantList arguments{toStoredText(titleContains), kRest};
    arguments << textArguments(projectIds);
    return getSessionTasks(Predicate{QStringLiteral("unicode_contains(name, ?) AND type IS NOT ? AND ") +
                                         inList(newestFirstCategoryColumn(), projectIds.size()),
                                     arguments},
                           limit);
}

QList<SessionTaskStruct>
BaseSessionTaskCoreDataRepository::getActiveSessionWithAnyTitle(const QStringList& projectIds,
                                                                std::optional<int> limit) const
{
    // Here the break type comes first, as there is no title to bind. The test name != '' leaves
    // out NULL names as well as empty ones.
    QVariantList arguments{kRest};
    arguments << textArguments(projectIds);
    return getSessionTasks(Predicate{QStringLiteral("name != '' AND type IS NOT ? AND ") +
                                         inList(newestFirstCategoryColumn(), projectIds.size()),
                                     arguments},
                           limit);
}

QList<SessionTaskStruct> BaseSessionTaskCoreDataRepository::getAllByProject(const QString& projectId) const
{
    // Breaks are included. The column stands without the unary plus, so SQLite is free to use the
    // category index.
    return getSessionTasks(Predicate{QStringLiteral("projectId = ?"), {toStoredText(projectId)}});
}

// For a range of 100 to 200, a record 150–160 matches by its start, 90–110 by its end, and 50–250
// by the third case. If the longest record lasts 300, that case looks only at starts from 200 -
// 300 = -100 on: a record reaching 200 cannot have begun earlier. The subtraction relies on dates
// being stored as numbers.
Predicate BaseSessionTaskCoreDataRepository::intersectingRangePredicate(const QDateTime& startDate,
                                                                        const QDateTime& endDate)
{
    const QVariant start = toStoredDate(startDate);
    const QVariant end = toStoredDate(endDate);
    // The third case (a record covering the whole range) also asks that the record start no earlier than the
    // longest stored record could: the same rows, found through the index instead of a scan.
    return Predicate{
        QStringLiteral("(startDate >= ? AND startDate <= ?) OR (endDate >= ? AND endDate <= ?) OR "
                       "(startDate <= ? AND endDate >= ? AND "
                       "startDate >= ? - (SELECT max(endDate - startDate) FROM SessionTask))"),
        {start, end, start, end, start, end, end}};
}

QList<SessionTaskStruct>
BaseSessionTaskCoreDataRepository::getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                                   const QDateTime& endDate) const
{
    return getSessionTasks(intersectingRangePredicate(startDate, endDate));
}

std::optional<SessionTaskStruct>
BaseSessionTaskCoreDataRepository::getNearestStartSessionFromDate(const QDateTime& date) const
{
    // Ascending, so the first row is the earliest start at or after the date; a session starting
    // exactly then counts.
    const SortDescriptor sort{QStringLiteral("startDate"), true};
    auto task = fetchOne(Predicate{QStringLiteral("startDate >= ?"), {toStoredDate(date)}}, &sort);
    return task ? std::optional(task->toSessionTaskStruct(m_clock)) : std::nullopt;
}

std::optional<SessionTaskStruct> BaseSessionTaskCoreDataRepository::getNearestEndSessionFromDate(
    const QDateTime& date, const std::optional<QDateTime>& stopQueryUntil) const
{
    const SortDescriptor sort = byEndDescending();
    Predicate predicate{QStringLiteral("endDate <= ?"), {toStoredDate(date)}};
    // The text and its argument are added together to keep placeholders and values in step. Both
    // bounds are inclusive, and a stop date later than `date` matches nothing.
    if (stopQueryUntil) {
        predicate.format += QLatin1StringView(" AND endDate >= ?");
        predicate.arguments << toStoredDate(*stopQueryUntil);
    }
    auto task = fetchOne(predicate, &sort);
    return task ? std::optional(task->toSessionTaskStruct(m_clock)) : std::nullopt;
}

double BaseSessionTaskCoreDataRepository::totalFocusSecond(const QList<SessionTaskStruct>& records,
                                                           const QDateTime& startDate,
                                                           const QDateTime& endDate)
{
    // Read from the inside out: breaks are removed, the rest is laid over the days of the range,
    // then durations less pauses are summed. Nothing is fetched, so records left out of the list
    // are not counted.
    return cumulativetotalBreakdownDurationMinusPauseSecond(
        toBreakdownDayWrapper(toFocusSessionOnly(records), startDate, endDate, true));
}

double BaseSessionTaskCoreDataRepository::getTotalFocusSecondTimeBetween(const QDateTime& startDate,
                                                                         const QDateTime& endDate) const
{
    return periodFocusTotal(*this, startDate, endDate);
}

double BaseSessionTaskCoreDataRepository::getTodayTotalFocusSecond() const
{
    const QDateTime start = startOfLocalDay(m_clock.now());
    // The end is the next date's own start, not start plus 86400 seconds, because a day with a
    // clock change lasts 23 or 25 hours.
    return getTotalFocusSecondTimeBetween(start, start.date().addDays(1).startOfDay());
}

tl::expected<QList<SessionTaskStruct>, SessionTaskError>
BaseSessionTaskCoreDataRepository::getLast8HourSessions(const std::optional<QDateTime>& startDate) const
{
    // Ten seconds of margin, so a session whose end lies just ahead of the clock is still found.
    const QDateTime upper = m_clock.now().addSecs(10);
    // The default counts back from the margin: at 12:00:00 the window runs from 04:00:10 to
    // 12:00:10. A session must lie wholly inside, so one from 04:00 to 05:00 is left out. A given
    // start date replaces the lower bound, however far back it lies.
    const QDateTime lower = startDate.value_or(upper.addSecs(-8 * 3600));
    auto tasks = fetch(FetchRequest{SessionTask::entityName(),
                                    Predicate{QStringLiteral("startDate > ? AND endDate <= ?"),
                                              {toStoredDate(lower), toStoredDate(upper)}},
                                    {byEndDescending()},
                                    10});
    // Unlike the list queries, this one reports a failed read to the caller.
    if (!tasks)
        return tl::unexpected(SessionTaskError::fromStore(tasks.error()));
    return toSessionTaskStructs(*tasks, m_clock);
}

NearestStartAndEndSessions
BaseSessionTaskCoreDataRepository::getNearestStartAndEndSessionBetweenDate(const QDateTime& from) const
{
    NearestStartAndEndSessions result;
    // `end` is the session that finished last by `from`, `start` the one that begins first from
    // then on. Either stays empty when nothing matches or its query fails.
    result.end = getNearestEndSessionFromDate(from, std::nullopt);
    result.start = getNearestStartSessionFromDate(from);
    return result;
}

tl::expected<SessionTaskStruct, SessionTaskError>
BaseSessionTaskCoreDataRepository::add(const SessionTaskStruct& task, const QString& version)
{
    QByteArray meta = encodeSessionMeta(task.meta);
    if (meta.isEmpty())
        qWarning() << "Pauses of session" << task.id << "cannot be encoded; stored without them";
    // From the pauses as a read of the row will find them: the stored form keeps whole seconds, and pauses
    // that could not be stored count none.
    const double pauseSecond =
        task.meta.isEmpty() ? 0.0 : encodedPauseSecond(task.meta, task.startDate, task.endDate);
    // The unique index on id refuses a second row; that answer is about the record, not the store.
    // Bound straight through SQLite: a replay or another device's history inserts many thousands of these.
    auto added = m_context.changeBound(
        SessionTask::entityName(),
        QStringLiteral(
            "INSERT INTO SessionTask (id, name, projectId, type, startDate, endDate, notes, version, meta, "
            "pauseSecond) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        [&](NativeStatement& row) {
            // Indexes count from 0 in the order of the column list above, so moving a column means
            // renumbering here.
            row.bindText(0, task.id);
            row.bindText(1, task.name);
            row.bindText(2, task.projectId);
            row.bindText(3, toString(task.type));
            row.bindDate(4, task.startDate);
            row.bindDate(5, task.endDate);
            row.bindText(6, task.notes);
            row.bindText(7, version);
            if (meta.isEmpty())
                row.bindNull(8);
            else
                row.bindBlob(8, meta);
            row.bindVariant(9, pauseSecond);
        },
        ObjectChange{ObjectChangeKind::inserted, task.id});
    if (!added)
        return tl::unexpected(SessionTaskError::fromStore(added.error()));
    // Gives back the caller's own value without reading the row again, so its pauses may be finer
    // than the whole seconds stored.
    return task;
}

tl::expected<SessionTaskStruct, SessionTaskError>
BaseSessionTaskCoreDataRepository::update(const TemporarySessionTaskStructOptional& task,
                                          const QString& version)
{
    return write(task, version, VersionRule::newerOnly);
}

tl::expected<SessionTaskStruct, SessionTaskError>
BaseSessionTaskCoreDataRepository::updateFields(const TemporarySessionTaskStructOptional& task,
                                                const QString& version)
{
    return write(task, version, VersionRule::fieldsChosen);
}

tl::expected<SessionTaskStruct, SessionTaskError>
BaseSessionTaskCoreDataRepository::write(const TemporarySessionTaskStructOptional& task,
                                         const QString& version, VersionRule rule)
{
    // A read that fails is a storage failure, never "not found": the caller must not take the record as gone.
    auto found = storedObject(task.id);
    if (!found)
        return tl::unexpected(SessionTaskError::fromStore(found.error()));
    // Refers into `found`, which therefore has to stay alive and unchanged while `stored` is in
    // use.
    const std::optional<SessionTask>& stored = *found;
    if (!stored)
        return tl::unexpected(SessionTaskError(SessionTaskError::notFound));
    // A row without a version counts as the empty string, which sorts before every other text, so
    // any non-empty version may update it.
    const QString storedVersion = stored->version.value_or(QString());
    // An equal version is stale too, so applying the same update twice changes the row once. The
    // comparison is by text: "10" sorts before "9", so versions need a form whose text order is
    // their age order.
    if (rule == VersionRule::newerOnly && !(storedVersion < version))
        return tl::unexpected(SessionTaskError(SessionTaskError::staleVersion));

    // The statement below writes every listed column, so the merge starts from the stored row and
    // fields that `task` leaves unset keep their values.
    SessionTask changed = *stored;
    if (task.name)
        changed.name = *task.name;
    if (task.projectId)
        changed.projectId = *task.projectId;
    if (task.type)
        changed.type = toString(*task.type);
    if (task.startDate)
        changed.startDate = *task.startDate;
    if (task.endDate)
        changed.endDate = *task.endDate;
    if (task.notes)
        changed.notes = *task.notes;
    // Only an update of chosen fields takes pauses: the versioned update keeps the stored ones.
    if (task.meta && rule == VersionRule::fieldsChosen) {
        // As an add stores them: in whole seconds, none when they cannot be encoded.
        const QByteArray meta = encodeSessionMeta(*task.meta);
        if (meta.isEmpty())
            qWarning() << "Pauses of session" << task.id << "cannot be encoded; stored without them";
        // Pauses that cannot be encoded clear the stored list instead of leaving the old one in
        // place.
        changed.meta = meta.isEmpty() ? std::nullopt : std::optional(meta);
    }
    // Matters for chosen fields: with "b" stored and "a" given, the row keeps "b", so a versioned
    // update that was stale before remains stale.
    changed.version = std::max(storedVersion, version);
    // pauseSecond is taken from the merged record, so this must come after the dates and pauses
    // are set.
    auto updated = m_context.change(
        SessionTask::entityName(),
        QStringLiteral(
            "UPDATE SessionTask SET name = ?, projectId = ?, type = ?, startDate = ?, endDate = ?, "
            "notes = ?, version = ?, meta = ?, pauseSecond = ? WHERE id = ?"),
        {toStoredText(changed.name), toStoredText(changed.projectId), toStoredText(changed.type),
         toStoredDate(changed.startDate), toStoredDate(changed.endDate), toStoredText(changed.notes),
         toStoredText(changed.version), storedMeta(changed.meta), changed.storedPauseSecond(),
         toStoredText(task.id)},
        ObjectChange{ObjectChangeKind::changed, task.id});
    if (!updated)
        return tl::unexpected(SessionTaskError::fromStore(updated.error()));
    return changed.toSessionTaskStruct(m_clock);
}

tl::expected<SessionTaskStruct, SessionTaskError>
BaseSessionTaskCoreDataRepository::delete_(const QString& id)
{
    auto found = storedObject(id);
    if (!found)
        return tl::unexpected(SessionTaskError::fromStore(found.error()));
    if (!*found)
        return tl::unexpected(SessionTaskError(SessionTaskError::notFound));
    // Converted before the deletion, as the row cannot be read afterwards and the caller is given
    // what was removed.
    const SessionTaskStruct record = (*found)->toSessionTaskStruct(m_clock);
    auto deleted =
        m_context.change(SessionTask::entityName(), QStringLiteral("DELETE FROM SessionTask WHERE id = ?"),
                         {toStoredText(id)}, ObjectChange{ObjectChangeKind::changed, id});
    if (!deleted)
        return tl::unexpected(SessionTaskError::fromStore(deleted.error()));
    return record;
}

tl::expected<int, SessionTaskError>
BaseSessionTaskCoreDataRepository::deleteAllByProject(const QString& projectId)
{
    // There is no lookup first: a category without records is a success with 0, not notFound.
    auto deleted = m_context.change(SessionTask::entityName(),
                                    QStringLiteral("DELETE FROM SessionTask WHERE projectId = ?"),
                                    {toStoredText(projectId)});
    if (!deleted)
        return tl::unexpected(SessionTaskError::fromStore(deleted.error()));
    return *deleted;
}

} // namespace kairu
