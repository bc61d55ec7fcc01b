#pragma once

#include "app/model/session/SessionTaskStruct.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace kairu {

// The recent sessions the session machine looks back on.
class GetSessionForLastLast8Hour
{
public:
    virtual ~GetSessionForLastLast8Hour() = default;
    virtual QList<SessionTaskStruct> getLast8HourSessions(const std::optional<QDateTime>& startDate) = 0;
};

} // namespace kairu
