/*
 * Implements the GUI-thread session interface by forwarding to one base repository that is built
 * with the context and clock given at construction. Reads and writes therefore go through the same
 * context, and results and errors come back unchanged. The exception is the title search, which
 * first asks the optional name index whether a match can be ruled out and skips the query if so.
 * That index may be shared with other owners, and nothing in this class updates it.
 */
#pragma once

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/MainActorSessionTaskRepositable.h"
#include "app/store/SessionNameIndex.h"

#include <memory>

namespace kairu {

// The base queries over the main context, called on the GUI thread. With a name index, typed text that
// no stored name holds is answered without reading every session.
class MainActorSessionTaskCoreDataRepository final : public MainActorSessionTaskRepositable
{
public:
    // `names` may be left null; the title search then goes to the repository each time, with the
    // same results but without the shortcut.
    MainActorSessionTaskCoreDataRepository(Context& context, const Clock& clock,
                                           std::shared_ptr<SessionNameIndex> names = nullptr)
        : m_repo(context, clock), m_names(std::move(names))
    {
    }

    std::optional<SessionTaskStruct> get(const QString& id) override { return m_repo.get(id); }
    std::optional<SessionTaskStruct> getLastSession() override { return m_repo.getLastSession(); }
    QList<SessionTaskStruct> getAll(std::optional<int> limit) override { return m_repo.getAll(limit); }
    QList<SessionTaskStruct> getAllByProject(const QString& projectId) override
    {
        return m_repo.getAllByProject(projectId);
    }
    QList<SessionTaskStruct> getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                             const QDateTime& endDate) override
    {
        return m_repo.getSessionTaskIntersectingRange(startDate, endDate);
    }
    std::optional<SessionTaskStruct> getNearestStartSessionFromDate(const QDateTime& date) override
    {
        return m_repo.getNearestStartSessionFromDate(date);
    }
    std::optional<SessionTaskStruct>
    getNearestEndSessionFromDate(const QDateTime& date,
                                 const std::optional<QDateTime>& stopQueryUntil) override
    {
        return m_repo.getNearestEndSessionFromDate(date, stopQueryUntil);
    }
    // The index can only rule a match out. When it answers false, a match is possible but not
    // certain, so the query still decides and applies `limit`. When it answers true, the empty
    // list is final, so an index that lags behind the stored names would hide sessions that exist.
    QList<SessionTaskStruct> getActiveSessionWith(const QString& titleContains, const QStringList& projectIds,
                                                  std::optional<int> limit) override
    {
        if (m_names && m_names->knowsNoMatch(titleContains, projectIds))
            return {};
        return m_repo.getActiveSessionWith(titleContains, projectIds, limit);
    }
    // There is no typed text to look up here, so the index is not asked.
    QList<SessionTaskStruct> getActiveSessionWithAnyTitle(const QStringList& projectIds,
                                                          std::optional<int> limit) override
    {
        return m_repo.getActiveSessionWithAnyTitle(projectIds, limit);
    }
    double getTodayTotalFocusSecond() override { return m_repo.getTodayTotalFocusSecond(); }
    double getTotalFocusSecondTimeBetween(const QDateTime& startDate, const QDateTime& endDate) override
    {
        return m_repo.getTotalFocusSecondTimeBetween(startDate, endDate);
    }
    // Like the other writes below, this goes straight to the repository and does not tell the
    // index about a new title. Whoever supplies the index must keep it current by other means.
    tl::expected<SessionTaskStruct, SessionTaskError> add(const SessionTaskStruct& task,
                                                          const QString& version) override
    {
        return m_repo.add(task, version);
    }
    tl::expected<SessionTaskStruct, SessionTaskError> update(const TemporarySessionTaskStructOptional& task,
                                                             const QString& version) override
    {
        return m_repo.update(task, version);
    }
    tl::expected<SessionTaskStruct, SessionTaskError>
    updateFields(const TemporarySessionTaskStructOptional& task, const QString& version) override
    {
        return m_repo.updateFields(task, version);
    }
    tl::expected<SessionTaskStruct, SessionTaskError> delete_(const QString& id) override
    {
        return m_repo.delete_(id);
    }
    tl::expected<int, SessionTaskError> deleteAllByProject(const QString& projectId) override
    {
        return m_repo.deleteAllByProject(projectId);
    }

    // Hands out the repository's own context rather than a second reference kept here, so the two
    // cannot drift apart.
    Context& context() const { return m_repo.context(); }

private:
    BaseSessionTaskCoreDataRepository m_repo;
    // Null when no index was given, so test it before each use.
    std::shared_ptr<SessionNameIndex> m_names;
};

} // namespace kairu
