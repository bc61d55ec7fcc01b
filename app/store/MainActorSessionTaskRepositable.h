/*
 * Abstract interface through which callers read and change session records as plain structs,
 * without touching stored rows. Reads return an optional, a list or a number and so have no way to
 * report a failure, while writes return either their result or a SessionTaskError. The results are
 * ready when a call returns, so there is no future to wait for.
 */
#pragma once

#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/TemporarySessionTaskStructOptional.h"
#include "app/store/SessionTaskError.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// Stored session records for callers on the GUI thread: synchronous, over the main context.
class MainActorSessionTaskRepositable
{
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~MainActorSessionTaskRepositable() = default;

    // An empty result is the one sign that there is no record; a caller cannot tell a failed read
    // from a missing id.
    virtual std::optional<SessionTaskStruct> get(const QString& id) = 0;
    virtual std::optional<SessionTaskStruct> getLastSession() = 0;
    virtual QList<SessionTaskStruct> getAll(std::optional<int> limit) = 0;
    virtual QList<SessionTaskStruct> getAllByProject(const QString& projectId) = 0;
    virtual QList<SessionTaskStruct> getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                                     const QDateTime& endDate) = 0;
    virtual std::optional<SessionTaskStruct> getNearestStartSessionFromDate(const QDateTime& date) = 0;
    virtual std::optional<SessionTaskStruct>
    getNearestEndSessionFromDate(const QDateTime& date, const std::optional<QDateTime>& stopQueryUntil) = 0;
    virtual QList<SessionTaskStruct> getActiveSessionWith(const QString& titleContains,
                                                          const QStringList& projectIds,
                                                          std::optional<int> limit) = 0;
    virtual QList<SessionTaskStruct> getActiveSessionWithAnyTitle(const QStringList& projectIds,
                                                                  std::optional<int> limit) = 0;
    virtual double getTodayTotalFocusSecond() = 0;
    virtual double getTotalFocusSecondTimeBetween(const QDateTime& startDate, const QDateTime& endDate) = 0;
    virtual tl::expected<SessionTaskStruct, SessionTaskError> add(const SessionTaskStruct& task,
                                                                  const QString& version) = 0;
    // Takes the same arguments as updateFields, but carries no promise that the fields change
    // whatever the stored version is, so the two are not interchangeable.
    virtual tl::expected<SessionTaskStruct, SessionTaskError>
    update(const TemporarySessionTaskStructOptional& task, const QString& version) = 0;
    // The fields `task` sets change whatever the stored version; it becomes the later of its own and
    // `version`.
    virtual tl::expected<SessionTaskStruct, SessionTaskError>
    updateFields(const TemporarySessionTaskStructOptional& task, const QString& version) = 0;
    // The trailing underscore is needed because `delete` is a C++ keyword. Success gives back a
    // record, not just a flag.
    virtual tl::expected<SessionTaskStruct, SessionTaskError> delete_(const QString& id) = 0;
    // Every record of the category, in one statement; gives how many went.
    virtual tl::expected<int, SessionTaskError> deleteAllByProject(const QString& projectId) = 0;
};

} // namespace kairu
