#pragma once

#include "app/store/SessionTaskQueryServiceable.h"

namespace kairu {

class Context;
class MainActorSessionTaskRepositable;
class ProjectServicable;

// Answers every session question straight from the main-thread repository, with the category of each record
// resolved by the category service (its fallback for an unknown id). Keeps nothing between calls. GUI
// thread only.
class SessionTaskQueryService final : public SessionTaskQueryServiceable
{
public:
    SessionTaskQueryService(MainActorSessionTaskRepositable& mainActorRepo,
                            const ProjectServicable& projectService, Context& context);

    double getTodayTotalFocusSecond() override;
    double getTotalFocusSecondTimeBetween(const QDateTime& startDate, const QDateTime& endDate) override;
    std::optional<SessionTaskViewStruct> get(const QString& id) override;
    std::optional<SessionTaskViewStruct> getLastSession() override;
    QList<SessionTaskViewStruct> getAll(std::optional<int> limit = std::nullopt) override;
    QList<SessionTaskViewStruct> getAllByProject(const QString& projectId) override;
    QList<SessionTaskViewStruct> getSessionTaskIntersectingRange(const QDateTime& startDate,
                                                                 const QDateTime& endDate) override;
    std::optional<SessionTaskViewStruct> getNearestStartSessionFromDate(const QDateTime& date) override;
    std::optional<SessionTaskViewStruct>
    getNearestEndSessionFromDate(const QDateTime& date,
                                 const std::optional<QDateTime>& stopQueryUntil) override;
    QList<SessionTaskViewStruct> getActiveSessionWith(const QString& titleContains,
                                                      const QStringList& projectIds,
                                                      std::optional<int> limit) override;
    QList<SessionTaskViewStruct> getActiveSessionWithAnyTitle(const QStringList& projectIds,
                                                              std::optional<int> limit) override;
    // Signals on every change of the main context's objects, whether or not any category is active.
    std::unique_ptr<NewDataPublisher> newDataAvailable() override;

private:
    std::optional<SessionTaskViewStruct> toView(const std::optional<SessionTaskStruct>& task) const;

    MainActorSessionTaskRepositable& m_mainActorRepo;
    const ProjectServicable& m_projectService;
    Context& m_context;
};

} // namespace kairu
