/*
 * Converts between the loose status record, whose type is text and whose project and meta may be
 * absent, and the typed status with a fixed kind and payload. On the way in, the type is parsed
 * first, then the timing is checked, and only then is the payload built. A typed status can
 * afterwards be turned back into a record, or into a machine state for a given moment.
 */
#include "app/engine/SessionStatus.h"

#include "app/engine/EngineLog.h"

#include <cmath>

namespace kairu {

SessionStatusPayload SessionStatus::toPayload(const Project& defaultProject) const
{
    SessionStatusPayload payload;
    payload.id = id;
    payload.name = name;
    payload.project = project.value_or(defaultProject);
    // The category travels as the record; its separate id never reaches the typed value.
    payload.projectId = std::nullopt;
    payload.notes = notes;
    payload.startDate = startDate;
    payload.durationSecond = durationSecond;
    payload.pauseDate = pauseDate;
    payload.pauseBuffer = pauseBuffer;
    // Absent meta becomes an empty list and an absent project the default one. Converting back
    // therefore yields values where the record had none.
    payload.meta = meta.value_or(QList<SessionMeta>{});
    payload.actorId = actorId;
    return payload;
}

std::optional<SessionStatusType> SessionStatus::toSessionStatusType(const Project& defaultProject) const
{
    // An unknown type is dropped silently; only bad timing leaves a warning in the log.
    const auto kind = SessionStatusType::kindFromStringifiedType(type);
    if (!kind)
        return std::nullopt;
    // Statuses come from the server, other devices and stored undo records: timing that would put
    // nonsense on the clock is dropped here, before anything applies it.
    if (const auto problem = sessionTimingProblem(startDate, durationSecond, pauseDate, pauseBuffer)) {
        qCWarning(lcEngine).noquote() << "Dropped status" << type << id << "because" << *problem;
        return std::nullopt;
    }
    return SessionStatusType(*kind, toPayload(defaultProject));
}

// Returns the first problem found as text for the log, or nullopt when the timing can be used.
std::optional<QString> sessionTimingProblem(const QDateTime& startDate, qint64 durationSecond,
                                            const std::optional<QDateTime>& pauseDate, double pauseBuffer)
{
    if (!startDate.isValid())
        return QStringLiteral("the start date is not a valid date");
    if (pauseDate && !pauseDate->isValid())
        return QStringLiteral("the pause date is not a valid date");
    // Both bounds are allowed, so a length of 0 passes.
    if (durationSecond < 0 || durationSecond > maxStatusDurationSecond)
        return QStringLiteral("the duration of %1 seconds is not between 0 and 7 days").arg(durationSecond);
    // The finite check is needed besides the sign check: NaN < 0 is false, so NaN would otherwise
    // pass.
    if (!std::isfinite(pauseBuffer) || pauseBuffer < 0)
        return QStringLiteral("the pause buffer of %1 seconds is not a finite, non-negative number")
            .arg(pauseBuffer);
    return std::nullopt;
}

SessionStatus toSessionStatus(const SessionStatusType& status)
{
    const SessionStatusPayload& p = status.payload();
    // The values are matched by position, so their order must follow the member order of
    // `SessionStatus`. Swapping neighbours of the same type would still compile.
    return SessionStatus{
        status.stringifiedType(), p.id,        p.name,        p.project, p.projectId, p.notes, p.startDate,
        p.durationSecond,         p.pauseDate, p.pauseBuffer, p.meta,    p.actorId};
}

std::optional<SessionState> toSessionState(const SessionStatusType& status, const QDateTime& now)
{
    using Kind = SessionStatusType::Kind;
    const SessionStatusPayload& p = status.payload();
    // In seconds since 1970 as doubles, so no planned length can overflow the date arithmetic.
    const double end =
        double(p.startDate.toMSecsSinceEpoch()) / 1000.0 + double(p.durationSecond) + p.pauseBuffer;
    // The comparison is strict. A start at 10:00:00 with 1500 seconds and a buffer of 60 ends at
    // 10:26:00: at that instant the session still runs, one second later it has ended.
    const bool pastEnd = double(now.toMSecsSinceEpoch()) / 1000.0 > end;
    switch (status.kind()) {
    case Kind::StartSession:
        return pastEnd ? SessionState::session_end : SessionState::session;
    case Kind::StartRest:
        return pastEnd ? SessionState::rest_end : SessionState::rest;
    // A paused session stays paused however late `now` is, because `pastEnd` is not consulted.
    case Kind::PauseSession:
        return SessionState::session_paused;
    // Ending the timer names no state of its own, so callers must expect nullopt from a valid
    // status.
    case Kind::EndTimer:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kairu
