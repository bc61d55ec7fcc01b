#pragma once

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/SessionTaskRepositable.h"

#include <memory>

namespace kairu {

// The base queries over the background context: each call hands one block to the context's thread and
// returns its future at once. Blocks run one at a time in the order of the calls.
class BackgroundSessionTaskCoreDataRepository final : public SessionTaskRepositable
{
public:
    BackgroundSessionTaskCoreDataRepository(Context& context, const Clock& clock);

    QFuture<std::optional<SessionTaskStruct>> get(const QString& id) override;
    QFuture<std::optional<SessionTaskStruct>> getLastSession() override;
    QFuture<QList<SessionTaskStruct>> getAll() override;
    QFuture<QList<SessionTaskStruct>> getAllByProject(const QString& projectId) override;
    QFuture<QList<SessionTaskStruct>> getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                                      const QDateTime& endDate) override;
    QFuture<std::optional<SessionTaskStruct>> getNearestStartSessionFromDate(const QDateTime& date) override;
    QFuture<std::optional<SessionTaskStruct>>
    getNearestEndSessionFromDate(const QDateTime& date,
                                 const std::optional<QDateTime>& stopQueryUntil) override;
    QFuture<double> getTotalFocusSecondTimeBetween(const QDateTime& startDate,
                                                   const QDateTime& endDate) override;
    QFuture<Result> add(const SessionTaskStruct& task, const QString& version) override;
    QFuture<Result> update(const TemporarySessionTaskStructOptional& task, const QString& version) override;
    QFuture<Result> updateFields(const TemporarySessionTaskStructOptional& task,
                                 const QString& version) override;
    QFuture<Result> delete_(const QString& id) override;
    QFuture<tl::expected<int, SessionTaskError>> deleteAllByProject(const QString& projectId) override;

private:
    template <class F> auto perform(F&& block);

    // Shared with the queued blocks, so a block still waiting when this wrapper goes away stays valid.
    std::shared_ptr<BaseSessionTaskCoreDataRepository> m_repo;
};

} // namespace kairu
