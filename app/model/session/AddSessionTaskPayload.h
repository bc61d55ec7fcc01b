#pragma once

#include "app/model/session/SessionMeta.h"
#include "app/model/session/SessionTaskType.h"

namespace kairu {

// A new session before the command service gives it an id.
struct AddSessionTaskPayload
{
    QString name{};
    QString notes{};
    QDateTime startDate{};
    QDateTime endDate{};
    SessionTaskType type = SessionTaskType::fullFocus;
    QString projectId{};
    QList<SessionMeta> meta{};
};

} // namespace kairu
