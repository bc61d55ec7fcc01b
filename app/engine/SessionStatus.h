#pragma once

#include "app/engine/SessionState.h"
#include "app/engine/types/SessionStatusPayload.h"
#include "app/engine/types/SessionStatusType.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The running timer as it leaves the machine and comes back from the server: a kind text and the fields.
struct SessionStatus
{
    // "SESSION", "REST", "ENDED" or "PAUSE_SESSION"; any other text is kept and converts to no typed status.
    QString type;
    QString id;
    QString name;
    std::optional<Project> project;
    std::optional<QString> projectId;
    std::optional<QString> notes;
    QDateTime startDate;
    qint64 durationSecond = 0;
    std::optional<QDateTime> pauseDate;
    double pauseBuffer = 0;
    std::optional<QList<SessionMeta>> meta;
    std::optional<QString> actorId;

    static constexpr auto jsonFields()
    {
        using S = SessionStatus;
        return std::tuple{field("type", &S::type),           field("id", &S::id),
                          field("name", &S::name),           field("project", &S::project),
                          field("projectId", &S::projectId), field("notes", &S::notes),
                          field("startDate", &S::startDate), field("durationSecond", &S::durationSecond),
                          field("pauseDate", &S::pauseDate), field("pauseBuffer", &S::pauseBuffer),
                          field("meta", &S::meta),           field("actorId", &S::actorId)};
    }
    KAIRU_RECORD_EQUALITY(SessionStatus)

    SessionStatusPayload toPayload(const Project& defaultProject) const;
    // No value for an unknown kind text, and none for timing that cannot drive the countdown
    // (see `sessionTimingProblem`): such a status is logged and dropped.
    std::optional<SessionStatusType> toSessionStatusType(const Project& defaultProject) const;
};

// The longest countdown a status may ask for.
inline constexpr qint64 maxStatusDurationSecond = 7 * 24 * 3600;

// Why timing that came from outside cannot drive the countdown, or no value when it can: the start (and a
// pause date, when there is one) must be a valid date, the length between 0 and seven days, the pause
// buffer finite and not negative.
std::optional<QString> sessionTimingProblem(const QDateTime& startDate, qint64 durationSecond,
                                            const std::optional<QDateTime>& pauseDate, double pauseBuffer);

// The flat form of a typed status, as the server and the undo record keep it.
SessionStatus toSessionStatus(const SessionStatusType& status);
// The state a restored timer takes at `now`; none for an ended timer. A pause in progress is not counted.
std::optional<SessionState> toSessionState(const SessionStatusType& status, const QDateTime& now);

} // namespace kairu
