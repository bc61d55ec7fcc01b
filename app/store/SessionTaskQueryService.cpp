/*
 * Forwards each session query to the main-thread repository and converts the records it gets back
 * into display form through the project service. Single results go through toView, lists through
 * toSessionTaskViewStructs, and totals return as plain numbers. Change notices take a separate
 * path: they come from the context, not the repository, and carry no data, so a subscriber has to
 * query again.
 */
#include "app/store/SessionTaskQueryService.h"

#include "app/model/project/ProjectServicable.h"
#include "app/store/MainActorSessionTaskRepositable.h"
#include "platform/objectstore/Context.h"

namespace kairu {

// All three are kept as references and must outlive the service.
SessionTaskQueryService::SessionTaskQueryService(MainActorSessionTaskRepositable& mainActorRepo,
                                                 const ProjectServicable& projectService, Context& context)
    : m_mainActorRepo(mainActorRepo), m_projectService(projectService), m_context(context)
{
}

std::optional<SessionTaskViewStruct>
SessionTaskQueryService::toView(const std::optional<SessionTaskStruct>& task) const
{
    // No record stays no record, so callers can tell "nothing found" from a session whose category
    // is unknown.
    if (!task)
        return std::nullopt;
    return task->toSessionTaskViewStruct(m_projectService);
}

double SessionTaskQueryService::getTodayTotalFocusSecond()
{
    return m_mainActorRepo.getTodayTotalFocusSecond();
}

double SessionTaskQueryService::getTotalFocusSecondTimeBetween(const QDateTime& startDate,
                                                               const QDateTime& endDate)
{
    return m_mainActorRepo.getTotalFocusSecondTimeBetween(startDate, endDate);
}

std::optional<SessionTaskViewStruct> SessionTaskQueryService::get(const QString& id)
{
    return toView(m_mainActorRepo.get(id));
}

std::optional<SessionTaskViewStruct> SessionTaskQueryService::getLastSession()
{
    return toView(m_mainActorRepo.getLastSession());
}

QList<SessionTaskViewStruct> SessionTaskQueryService::getAll(std::optional<int> limit)
{
    // An unset limit is handed on as it is; the repository decides what that means, and no
    // trimming happens here.
    return toSessionTaskViewStructs(m_mainActorRepo.getAll(limit), m_projectService);
}

QList<SessionTaskViewStruct> SessionTaskQueryService::getAllByProject(const QString& projectId)
{
    return toSessionTaskViewStructs(m_mainActorRepo.getAllByProject(projectId), m_projectService);
}

QList<SessionTaskViewStruct>
SessionTaskQueryService::getSessionTaskIntersectingRange(const QDateTime& startDate, const QDateTime& endDate)
{
    return toSessionTaskViewStructs(m_mainActorRepo.getSessionTaskIntersectingRange(startDate, endDate),
                                    m_projectService);
}

std::optional<SessionTaskViewStruct>
SessionTaskQueryService::getNearestStartSessionFromDate(const QDateTime& date)
{
    return toView(m_mainActorRepo.getNearestStartSessionFromDate(date));
}

std::optional<SessionTaskViewStruct>
SessionTaskQueryService::getNearestEndSessionFromDate(const QDateTime& date,
                                                      const std::optional<QDateTime>& stopQueryUntil)
{
    // The optional stop date is passed through unread, so an absent one reaches the repository as
    // absent.
    return toView(m_mainActorRepo.getNearestEndSessionFromDate(date, stopQueryUntil));
}

QList<SessionTaskViewStruct> SessionTaskQueryService::getActiveSessionWith(const QString& titleContains,
                                                                           const QStringList& projectIds,
                                                                           std::optional<int> limit)
{
    return toSessionTaskViewStructs(m_mainActorRepo.getActiveSessionWith(titleContains, projectIds, limit),
                                    m_projectService);
}

QList<SessionTaskViewStruct>
SessionTaskQueryService::getActiveSessionWithAnyTitle(const QStringList& projectIds, std::optional<int> limit)
{
    return toSessionTaskViewStructs(m_mainActorRepo.getActiveSessionWithAnyTitle(projectIds, limit),
                                    m_projectService);
}

std::unique_ptr<NewDataPublisher> SessionTaskQueryService::newDataAvailable()
{
    // Each call makes a publisher of its own without a parent, so the caller is its sole owner and
    // subscribers do not affect one another.
    auto publisher = std::make_unique<NewDataPublisher>();
    // Connects signal to signal, so a context change is re-emitted without a slot between. With
    // the publisher as receiver, Qt drops the connection when it is destroyed, and no explicit
    // disconnect is needed. Changes made before this call are not replayed, so a screen should
    // load its data itself at the start.
    QObject::connect(&m_context, &Context::objectsDidChange, publisher.get(),
                     &NewDataPublisher::newDataAvailable);
    return publisher;
}

} // namespace kairu
