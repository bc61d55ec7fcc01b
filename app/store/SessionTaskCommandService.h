#pragma once

#include "app/model/session/AddSessionTaskPayload.h"
#include "app/model/session/SessionTaskStructOptional.h"

namespace kairu {

class EventDispatchable;
class IdGeneretable;

// How screens change stored sessions: every change becomes an event of the log.
class SessionTaskCommandServiceable
{
public:
    virtual ~SessionTaskCommandServiceable() = default;
    virtual void addSession(const AddSessionTaskPayload& payload) = 0;
    virtual void updateSession(const SessionTaskStructOptional& overlay) = 0;
    virtual void deleteSession(const QString& id) = 0;
};

// Turns an add, edit or delete into a session event and hands it to the dispatcher; the new session's id
// comes from the event-id generator. Records are normalised, never validated. GUI thread.
class SessionTaskCommandService final : public SessionTaskCommandServiceable
{
public:
    SessionTaskCommandService(EventDispatchable& dispatcher, IdGeneretable& idGenerator)
        : m_idGenerator(idGenerator), m_dispatcher(dispatcher)
    {
    }

    void addSession(const AddSessionTaskPayload& payload) override;
    void updateSession(const SessionTaskStructOptional& overlay) override;
    void deleteSession(const QString& id) override;

private:
    IdGeneretable& m_idGenerator;
    EventDispatchable& m_dispatcher;
};

} // namespace kairu
