#pragma once

#include "app/engine/SessionState.h"
#include "app/engine/SessionStatus.h"
#include "app/engine/SessionStatusPayload.h"

#include <QDateTime>
#include <optional>

namespace kairu {

// The running timer's status as the machine builds and commits it: a kind with the timer's fields.
class SessionStatusType
{
public:
    enum class Kind { StartSession, StartRest, EndTimer, PauseSession };

    SessionStatusType(Kind kind, SessionStatusPayload payload) : m_kind(kind), m_payload(std::move(payload))
    {
    }
    static SessionStatusType StartSession(SessionStatusPayload p)
    {
        return {Kind::StartSession, std::move(p)};
    }
    static SessionStatusType StartRest(SessionStatusPayload p) { return {Kind::StartRest, std::move(p)}; }
    static SessionStatusType EndTimer(SessionStatusPayload p) { return {Kind::EndTimer, std::move(p)}; }
    static SessionStatusType PauseSession(SessionStatusPayload p)
    {
        return {Kind::PauseSession, std::move(p)};
    }

    Kind kind() const { return m_kind; }
    const SessionStatusPayload& payload() const { return m_payload; }
    // "SESSION", "REST", "ENDED" or "PAUSE_SESSION"; also the event type of a status event.
    QString stringifiedType() const;

    SessionStatus toSessionStatus() const;
    // The state a restored timer takes at `now`; none for an ended timer. A pause in progress is not counted.
    std::optional<SessionState> toSessionState(const QDateTime& now) const;

    friend bool operator==(const SessionStatusType&, const SessionStatusType&) = default;

private:
    Kind m_kind;
    SessionStatusPayload m_payload;
};

} // namespace kairu
