#pragma once

#include "app/model/session/SessionTaskStruct.h"

#include <optional>

namespace kairu {

// The records around an instant: the one that ended last before it and the one that starts first after it.
struct NearestStartAndEndSessions
{
    std::optional<SessionTaskStruct> end;
    std::optional<SessionTaskStruct> start;

    friend bool operator==(const NearestStartAndEndSessions&, const NearestStartAndEndSessions&) = default;
};

} // namespace kairu
