#pragma once

#include "app/model/session/AddSessionTaskPayload.h"
#include "app/model/session/SessionTaskStructOptional.h"
#include "app/sync/types/EventCommitError.h"

#include <tl/expected.hpp>

namespace kairu {

class EventDispatchable;
class IdGeneretable;

// How screens change stored sessions: every change becomes an event of the log. Each call says whether the
// log recorded the change; a refused one left the stores as they were.
class SessionTaskCommandServiceable
{
public:
    using CommitResult = tl::expected<void, EventCommitError>;

    virtual ~SessionTaskCommandServiceable() = default;
    virtual CommitResult addSession(const AddSessionTaskPayload& payload) = 0;
    virtual CommitResult updateSession(const SessionTaskStructOptional& overlay) = 0;
    virtual CommitResult deleteSession(const QString& id) = 0;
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

    CommitResult addSession(const AddSessionTaskPayload& payload) override;
    CommitResult updateSession(const SessionTaskStructOptional& overlay) override;
    CommitResult deleteSession(const QString& id) override;

private:
    IdGeneretable& m_idGenerator;
    EventDispatchable& m_dispatcher;
};

} // namespace kairu
