#include "app/engine/SessionStatus.h"

#include "app/engine/EngineLog.h"
#include "app/engine/SessionStatusType.h"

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
    payload.meta = meta.value_or(QList<SessionMeta>{});
    payload.actorId = actorId;
    return payload;
}

std::optional<SessionStatusType> SessionStatus::toSessionStatusType(const Project& defaultProject) const
{
    using Kind = SessionStatusType::Kind;
    std::optional<Kind> kind;
    if (type == u"SESSION")
        kind = Kind::StartSession;
    else if (type == u"REST")
        kind = Kind::StartRest;
    else if (type == u"ENDED")
        kind = Kind::EndTimer;
    else if (type == u"PAUSE_SESSION")
        kind = Kind::PauseSession;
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

std::optional<QString> sessionTimingProblem(const QDateTime& startDate, qint64 durationSecond,
                                            const std::optional<QDateTime>& pauseDate, double pauseBuffer)
{
    if (!startDate.isValid())
        return QStringLiteral("the start date is not a valid date");
    if (pauseDate && !pauseDate->isValid())
        return QStringLiteral("the pause date is not a valid date");
    if (durationSecond < 0 || durationSecond > maxStatusDurationSecond)
        return QStringLiteral("the duration of %1 seconds is not between 0 and 7 days").arg(durationSecond);
    if (!std::isfinite(pauseBuffer) || pauseBuffer < 0)
        return QStringLiteral("the pause buffer of %1 seconds is not a finite, non-negative number")
            .arg(pauseBuffer);
    return std::nullopt;
}

} // namespace kairu
