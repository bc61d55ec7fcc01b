#include "app/store/SessionTaskCommandService.h"

#include "app/sync/types/EventDispatchable.h"
#include "app/sync/types/IdGeneretable.h"

namespace kairu {

void SessionTaskCommandService::addSession(const AddSessionTaskPayload& payload)
{
    const SessionTaskStruct task{m_idGenerator.generateId(), payload.name,    payload.notes,
                                 payload.startDate,          payload.endDate, payload.type,
                                 payload.projectId,          payload.meta};
    m_dispatcher.dispatch(EventObject::Session(SessionType::AddSession{task.normalize()}));
}

void SessionTaskCommandService::updateSession(const SessionTaskStructOptional& overlay)
{
    m_dispatcher.dispatch(EventObject::Session(SessionType::EditSession{overlay.normalize()}));
}

void SessionTaskCommandService::deleteSession(const QString& id)
{
    m_dispatcher.dispatch(EventObject::Session(SessionType::DeleteSession{DeleteSessionPayload{id}}));
}

} // namespace kairu
