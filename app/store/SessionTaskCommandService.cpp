/*
 * Wraps each session change in an event and returns the dispatcher's answer unchanged, keeping no
 * record of its own.
 */
#include "app/store/SessionTaskCommandService.h"

#include "app/sync/types/EventDispatchable.h"
#include "app/sync/types/IdGeneretable.h"

namespace kairu {

SessionTaskCommandService::CommitResult
SessionTaskCommandService::addSession(const AddSessionTaskPayload& payload)
{
    // The id is generated before dispatch so that the event carries it; the caller gets back only
    // the commit result, not the id.
    const SessionTaskStruct task{m_idGenerator.generateId(), payload.name,    payload.notes,
                                 payload.startDate,          payload.endDate, payload.type,
                                 payload.projectId,          payload.meta};
    return m_dispatcher.dispatchWithResult(EventObject::Session(SessionType::AddSession{task.normalize()}));
}

SessionTaskCommandService::CommitResult
SessionTaskCommandService::updateSession(const SessionTaskStructOptional& overlay)
{
    return m_dispatcher.dispatchWithResult(
        EventObject::Session(SessionType::EditSession{overlay.normalize()}));
}

SessionTaskCommandService::CommitResult SessionTaskCommandService::deleteSession(const QString& id)
{
    // Only the id travels, and whether it exists is not checked here.
    return m_dispatcher.dispatchWithResult(
        EventObject::Session(SessionType::DeleteSession{DeleteSessionPayload{id}}));
}

} // namespace kairu
