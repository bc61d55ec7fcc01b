#pragma once

#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/TemporarySessionTaskStructOptional.h"
#include "app/store/SessionTaskError.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// Stored session records through the background context: every call returns at once, and its work runs
// on the store's worker as one unit. Continue with `.then(receiver, …)`; never wait on the GUI thread.
class SessionTaskRepositable
{
public:
    using Result = tl::expected<SessionTaskStruct, SessionTaskError>;
    virtual ~SessionTaskRepositable() = default;

    virtual QFuture<std::optional<SessionTaskStruct>> get(const QString& id) = 0;
    virtual QFuture<std::optional<SessionTaskStruct>> getLastSession() = 0;
    virtual QFuture<QList<SessionTaskStruct>> getAll() = 0;
    virtual QFuture<QList<SessionTaskStruct>> getAllByProject(const QString& projectId) = 0;
    virtual QFuture<QList<SessionTaskStruct>> getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                                              const QDateTime& endDate) = 0;
    virtual QFuture<std::optional<SessionTaskStruct>>
    getNearestStartSessionFromDate(const QDateTime& date) = 0;
    virtual QFuture<std::optional<SessionTaskStruct>>
    getNearestEndSessionFromDate(const QDateTime& date, const std::optional<QDateTime>& stopQueryUntil) = 0;
    virtual QFuture<double> getTotalFocusSecondTimeBetween(const QDateTime& startDate,
                                                           const QDateTime& endDate) = 0;
    virtual QFuture<Result> add(const SessionTaskStruct& task, const QString& version) = 0;
    virtual QFuture<Result> update(const TemporarySessionTaskStructOptional& task,
                                   const QString& version) = 0;
    // The fields `task` sets change whatever the stored version; it becomes the later of its own and
    // `version`.
    virtual QFuture<Result> updateFields(const TemporarySessionTaskStructOptional& task,
                                         const QString& version) = 0;
    virtual QFuture<Result> delete_(const QString& id) = 0;
    // Every record of the category, in one statement; gives how many went.
    virtual QFuture<tl::expected<int, SessionTaskError>> deleteAllByProject(const QString& projectId) = 0;
};

} // namespace kairu
