/*
 * Routes session actions from the interface: adding and editing only open a sheet, while deleting
 * asks first and then dispatches the event itself. The collaborators are held by reference, so
 * they must outlive the manager.
 */
#include "app/store/SessionTaskManager.h"

#include "app/analytics/types/GenerateTaskName.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/SheetNavigatable.h"
#include "app/main/types/SheetType.h"
#include "app/sync/types/EventDispatchable.h"

namespace kairu {

SessionTaskManager::SessionTaskManager(EventDispatchable& eventControllerRepository,
                                       SheetNavigatable& sheetNavigatable, Instrumentable& instr,
                                       const ProjectServicable& projectService,
                                       AlertSummonable& alertSummonable)
    : m_eventControllerRepository(eventControllerRepository), m_sheetNavigatable(sheetNavigatable),
      m_instr(instr), m_projectService(projectService), m_alertSummonable(alertSummonable)
{
}

void SessionTaskManager::addSessionManually(const std::optional<SessionTaskStruct>& initialData,
                                            AddSessionFormSource formSource)
{
    m_sheetNavigatable.navigateToSheet(SheetType::addSessionManually(initialData, formSource));
}

void SessionTaskManager::editSession(const SessionTaskStruct& task)
{
    m_sheetNavigatable.navigateToSheet(SheetType::editSession(task));
}

void SessionTaskManager::deleteSession(const SessionTaskStruct& task)
{
    // Copied because the callback may run after this call has returned, when `task` may no longer
    // exist. The callback also captures `this`, so the manager must still be alive when the user
    // confirms.
    const QString id = task.id;
    m_alertSummonable.displayAlert(
        AlertType::deleteItem(generateTaskName(task, m_projectService), [this, id] {
            // Tracked on confirmation and before the dispatch, so the count reflects confirmed
            // requests, not recorded deletes; a dismissed alert reaches neither step.
            m_instr.track(UsageInstrumentation::EventName::DeleteSession);
            m_eventControllerRepository.dispatch(
                EventObject::Session(SessionType::DeleteSession{DeleteSessionPayload{id}}));
        }));
}

} // namespace kairu
