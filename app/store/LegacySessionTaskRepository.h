#pragma once

#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/GetSessionForLastLast8Hour.h"
#include "app/store/GetTodayTotalFocusSecond.h"
#include "app/store/NearestStartAndEndSessions.h"
#include "app/store/SessionTask.h"

#include <memory>

namespace kairu {

class Clock;
class DataController;
class ProjectServicable;

// Read-only session queries for GUI-thread callers that hold no repository (menu-bar title, session
// machine, intents). Shared names select, sort and total exactly as the base repository; a context
// argument of null means the main context.
class LegacySessionTaskRepository : public GetTodayTotalFocusSecond, public GetSessionForLastLast8Hour
{
public:
    LegacySessionTaskRepository(DataController& dataController,
                                std::shared_ptr<ProjectServicable> projectService, const Clock& clock);

    Context& context() const;
    Context& backgroundContext() const;

    QList<SessionTask> getSessionTasks(const std::optional<Predicate>& predicate,
                                       Context* context = nullptr) const;
    QList<SessionTask> getSessionTasksBetween(const QDateTime& startDate, const QDateTime& endDate,
                                              Context* context = nullptr) const;
    double getTotalFocusSecondTimeBetween(const QDateTime& startDate, const QDateTime& endDate,
                                          Context* context = nullptr) const;
    double getTodayTotalFocusSecond() override;
    // An empty list, not an error, when the store cannot fetch.
    QList<SessionTaskStruct> getLast8HourSessions(const std::optional<QDateTime>& startDate) override;
    NearestStartAndEndSessions getNearestStartAndEndSessionBetweenDate(const QDateTime& from) const;
    std::optional<SessionTaskStruct> getNearestEndSessionFromDate(const QDateTime& date) const;
    std::optional<SessionTaskStruct> getNearestStartSessionFromDate(const QDateTime& date) const;
    // The latest record that ended between `date` minus `hoursBefore` hours (never before the day's
    // midnight) and `date`; breaks skipped unless `skipRest` is false.
    std::optional<SessionTaskStruct> getNearestEndSessionFromDate(const QDateTime& date, int hoursBefore,
                                                                  bool skipRest = true) const;
    std::optional<SessionTaskStruct> getLastSession() const;
    // A copy of the stored row; write changes through a repository.
    std::optional<SessionTask> findOneSession(const QString& id, Context* context = nullptr) const;

private:
    BaseSessionTaskCoreDataRepository on(Context* context) const;

    DataController& m_dataController;
    std::shared_ptr<ProjectServicable> m_projectService;
    const Clock& m_clock;
};

} // namespace kairu
