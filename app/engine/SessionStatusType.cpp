/*
 * Turns the machine's typed status into the two shapes others need: the flat record with a kind
 * text, and the state a restored timer should show. Both read the kind and payload and change
 * neither.
 */
#include "app/engine/SessionStatusType.h"

namespace kairu {

QString SessionStatusType::stringifiedType() const
{
    switch (m_kind) {
    case Kind::StartSession:
        return QStringLiteral("SESSION");
    case Kind::StartRest:
        return QStringLiteral("REST");
    case Kind::EndTimer:
        return QStringLiteral("ENDED");
    case Kind::PauseSession:
        return QStringLiteral("PAUSE_SESSION");
    }
    return {};
}

SessionStatus SessionStatusType::toSessionStatus() const
{
    const SessionStatusPayload& p = m_payload;
    // Positional initialisation: the order must follow the member declarations of SessionStatus,
    // since neighbours such as id and name share a type and a swap would still compile.
    return SessionStatus{stringifiedType(), p.id,          p.name,      p.project,
                         p.projectId,       p.notes,       p.startDate, p.durationSecond,
                         p.pauseDate,       p.pauseBuffer, p.meta,      p.actorId};
}

std::optional<SessionState> SessionStatusType::toSessionState(const QDateTime& now) const
{
    // In seconds since 1970 as doubles, so no planned length can overflow the date arithmetic.
    const double end = double(m_payload.startDate.toMSecsSinceEpoch()) / 1000.0 +
                       double(m_payload.durationSecond) + m_payload.pauseBuffer;
    // Strictly later: a start at 12:00:00 with 1500 s and a buffer of 60 s ends at 12:26:00, and
    // at that exact moment the timer still counts as running.
    const bool pastEnd = double(now.toMSecsSinceEpoch()) / 1000.0 > end;
    switch (m_kind) {
    case Kind::StartSession:
        return pastEnd ? SessionState::session_end : SessionState::session;
    case Kind::StartRest:
        return pastEnd ? SessionState::rest_end : SessionState::rest;
    case Kind::PauseSession:
        return SessionState::session_paused;
    case Kind::EndTimer:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kairu
