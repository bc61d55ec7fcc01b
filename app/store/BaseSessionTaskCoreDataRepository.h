#pragma once

#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/TemporarySessionTaskStructOptional.h"
#include "app/store/NearestStartAndEndSessions.h"
#include "app/store/SessionTask.h"
#include "app/store/SessionTaskError.h"
#include "platform/objectstore/FetchRequest.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Clock;
class Context;

// Every lookup, list, total and write of stored session records, run synchronously on one context on the
// caller's thread. Writes change the context only; the writer saves it. Day boundaries are local midnights.
class BaseSessionTaskCoreDataRepository
{
public:
    BaseSessionTaskCoreDataRepository(Context& context, const Clock& clock);

    std::optional<SessionTaskStruct> get(const QString& id) const;
    // Of the records that have ended by now and are not breaks, the one that ended last.
    std::optional<SessionTaskStruct> getLastSession() const;
    QList<SessionTaskStruct> getAll(std::optional<int> limit = std::nullopt) const;
    QList<SessionTaskStruct> getActiveSessionWith(const QString& titleContains, const QStringList& projectIds,
                                                  std::optional<int> limit = std::nullopt) const;
    QList<SessionTaskStruct> getActiveSessionWithAnyTitle(const QStringList& projectIds,
                                                          std::optional<int> limit = std::nullopt) const;
    QList<SessionTaskStruct> getAllByProject(const QString& projectId) const;
    // Every record that meets [startDate, endDate], bounds included, latest start first.
    QList<SessionTaskStruct> getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                             const QDateTime& endDate) const;
    std::optional<SessionTaskStruct> getNearestStartSessionFromDate(const QDateTime& date) const;
    std::optional<SessionTaskStruct>
    getNearestEndSessionFromDate(const QDateTime& date,
                                 const std::optional<QDateTime>& stopQueryUntil = std::nullopt) const;
    double getTodayTotalFocusSecond() const;
    // Focus seconds of the whole days from the day of `startDate` up to, not including, the day of `endDate`.
    double getTotalFocusSecondTimeBetween(const QDateTime& startDate, const QDateTime& endDate) const;
    tl::expected<QList<SessionTaskStruct>, SessionTaskError>
    getLast8HourSessions(const std::optional<QDateTime>& startDate = std::nullopt) const;
    NearestStartAndEndSessions getNearestStartAndEndSessionBetweenDate(const QDateTime& from) const;

    // Fails with `duplicateId` when a record with the id is stored (saved or pending in this context).
    tl::expected<SessionTaskStruct, SessionTaskError> add(const SessionTaskStruct& task,
                                                          const QString& version);
    // Applies when the stored version sorts strictly before `version`; the pause list is never changed here.
    tl::expected<SessionTaskStruct, SessionTaskError> update(const TemporarySessionTaskStructOptional& task,
                                                             const QString& version);
    // The fields `task` sets change whatever the stored version (the caller chose them, field by field); the
    // stored version becomes the later of its own and `version`. A pause list it sets replaces the stored
    // one, as an edit of the session's pauses does.
    tl::expected<SessionTaskStruct, SessionTaskError>
    updateFields(const TemporarySessionTaskStructOptional& task, const QString& version);
    tl::expected<SessionTaskStruct, SessionTaskError> delete_(const QString& id);

    // Deletes every record of the category in one statement and gives how many went; the store's failure is
    // reported, never read as "none".
    tl::expected<int, SessionTaskError> deleteAllByProject(const QString& projectId);

    std::optional<SessionTask> getCoreDataObject(const QString& id) const;
    QList<SessionTaskStruct> getSessionTasks(const std::optional<Predicate>& predicate,
                                             std::optional<int> limit = std::nullopt) const;
    // The stored rows themselves, latest start first; empty (and logged) when the fetch fails.
    QList<SessionTask> getSessionTaskObjects(const std::optional<Predicate>& predicate,
                                             std::optional<int> limit = std::nullopt) const;
    // The first row of a fetch, or none when nothing matched or the fetch failed.
    std::optional<SessionTask> fetchOne(const std::optional<Predicate>& predicate,
                                        const SortDescriptor* sort) const;

    // The range condition shared with the legacy queries.
    static Predicate intersectingRangePredicate(const QDateTime& startDate, const QDateTime& endDate);
    // Focus seconds of whole days, from records already fetched for the window.
    static double totalFocusSecond(const QList<SessionTaskStruct>& records, const QDateTime& startDate,
                                   const QDateTime& endDate);

    Context& context() const { return m_context; }
    const Clock& clock() const { return m_clock; }

private:
    enum class VersionRule { newerOnly, fieldsChosen };
    tl::expected<SessionTaskStruct, SessionTaskError> write(const TemporarySessionTaskStructOptional& task,
                                                            const QString& version, VersionRule rule);
    tl::expected<QList<SessionTask>, StoreError> fetch(const FetchRequest& request) const;
    // The stored row with the id, none when there is no such row, or why it could not be read.
    tl::expected<std::optional<SessionTask>, StoreError> storedObject(const QString& id) const;

    Context& m_context;
    const Clock& m_clock;
};

} // namespace kairu
