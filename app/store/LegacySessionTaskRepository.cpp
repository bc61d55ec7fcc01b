/*
 * Answers session queries by building a short-lived base repository over the main context, or over
 * the context the caller passes, and handing the query to it. The queries that take a context go
 * through on(), which turns null into the main context. Results leave either as stored rows
 * (SessionTask) or as structs converted with the clock. The end-session lookup with an hour limit
 * builds its own predicate here, while the other queries lean on the base repository's rules.
 */
#include "app/store/LegacySessionTaskRepository.h"

#include "app/store/DataController.h"
#include "platform/objectstore/StoredValue.h"

#include <QLoggingCategory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcLegacySessions, "kairu.store.legacysessions")
} // namespace

LegacySessionTaskRepository::LegacySessionTaskRepository(DataController& dataController,
                                                         std::shared_ptr<ProjectServicable> projectService,
                                                         const Clock& clock)
    : m_dataController(dataController), m_projectService(std::move(projectService)), m_clock(clock)
{
}

Context& LegacySessionTaskRepository::context() const
{
    return m_dataController.context();
}

Context& LegacySessionTaskRepository::backgroundContext() const
{
    return m_dataController.backgroundContext();
}

// Makes a new repository for each call, so no query state is kept between calls. A caller that
// passes the background context must already be on the worker thread.
BaseSessionTaskCoreDataRepository LegacySessionTaskRepository::on(Context* context) const
{
    return BaseSessionTaskCoreDataRepository(context ? *context : this->context(), m_clock);
}

QList<SessionTask> LegacySessionTaskRepository::getSessionTasks(const std::optional<Predicate>& predicate,
                                                                Context* context) const
{
    return on(context).getSessionTaskObjects(predicate);
}

QList<SessionTask> LegacySessionTaskRepository::getSessionTasksBetween(const QDateTime& startDate,
                                                                       const QDateTime& endDate,
                                                                       Context* context) const
{
    return getSessionTasks(BaseSessionTaskCoreDataRepository::intersectingRangePredicate(startDate, endDate),
                           context);
}

// The bounds serve twice: first to fetch the sessions that intersect the range, then, after the
// rows are turned into structs, as the limits handed to the totalling.
double LegacySessionTaskRepository::getTotalFocusSecondTimeBetween(const QDateTime& startDate,
                                                                   const QDateTime& endDate,
                                                                   Context* context) const
{
    return BaseSessionTaskCoreDataRepository::totalFocusSecond(
        toSessionTaskStructs(getSessionTasksBetween(startDate, endDate, context), m_clock), startDate,
        endDate);
}

double LegacySessionTaskRepository::getTodayTotalFocusSecond()
{
    return on(nullptr).getTodayTotalFocusSecond();
}

QList<SessionTaskStruct>
LegacySessionTaskRepository::getLast8HourSessions(const std::optional<QDateTime>& startDate)
{
    auto sessions = on(nullptr).getLast8HourSessions(startDate);
    if (!sessions) {
        // The long-break rule then sees no recent focus; say why, since the empty list looks like a quiet
        // day.
        qCWarning(lcLegacySessions) << "The sessions of the last 8 hours could not be read:"
                                    << sessions.error().localizedDescription();
        return {};
    }
    return *sessions;
}

NearestStartAndEndSessions
LegacySessionTaskRepository::getNearestStartAndEndSessionBetweenDate(const QDateTime& from) const
{
    return on(nullptr).getNearestStartAndEndSessionBetweenDate(from);
}

std::optional<SessionTaskStruct>
LegacySessionTaskRepository::getNearestEndSessionFromDate(const QDateTime& date) const
{
    // The empty second argument sets no stop bound, so this lookup has no hour or midnight limit,
    // unlike the overload below.
    return on(nullptr).getNearestEndSessionFromDate(date, std::nullopt);
}

std::optional<SessionTaskStruct>
LegacySessionTaskRepository::getNearestStartSessionFromDate(const QDateTime& date) const
{
    return on(nullptr).getNearestStartSessionFromDate(date);
}

std::optional<SessionTaskStruct>
LegacySessionTaskRepository::getNearestEndSessionFromDate(const QDateTime& date, int hoursBefore,
                                                          bool skipRest) const
{
    const QDateTime startOfDay = date.toLocalTime().date().startOfDay();
    // The later of the two bounds wins. With `hoursBefore` 8, a `date` of 02:00 would reach back
    // to 18:00 the day before, so local midnight is used; at 15:00 the bound is 07:00. The qint64
    // keeps the multiplication from overflowing int.
    const QDateTime lowerBound = std::max(startOfDay, date.addSecs(-qint64(hoursBefore) * 3600));
    // Both ends are inclusive: a session that ended exactly at `date` or at the lower bound still
    // counts.
    Predicate predicate{QStringLiteral("endDate <= ? AND endDate >= ?"),
                        {toStoredDate(date), toStoredDate(lowerBound)}};
    if (skipRest) {
        // Placeholders are filled by position, so this condition and its argument must both be
        // added last. `IS NOT` also keeps rows whose type is null, which a plain `!=` would drop.
        predicate.format += QLatin1StringView(" AND type IS NOT ?");
        predicate.arguments << QStringLiteral("rest");
    }
    // Sorts by latest end first, so the one row fetched is the session closest to `date`.
    const SortDescriptor sort{QStringLiteral("endDate"), false};
    auto task = on(nullptr).fetchOne(predicate, &sort);
    return task ? std::optional(task->toSessionTaskStruct(m_clock)) : std::nullopt;
}

std::optional<SessionTaskStruct> LegacySessionTaskRepository::getLastSession() const
{
    return on(nullptr).getLastSession();
}

std::optional<SessionTask> LegacySessionTaskRepository::findOneSession(const QString& id,
                                                                       Context* context) const
{
    return on(context).getCoreDataObject(id);
}

} // namespace kairu
