#pragma once

#include <QtGlobal>

namespace kairu {

// Moves the idle screen's chosen duration, which the engine's +5 and −5 commands do while nothing runs. The
// engine sits below the screens, so it holds the idle screen's model through this interface only.
class IdleDurationIncrementable
{
public:
    virtual ~IdleDurationIncrementable() = default;
    // Moves the duration by `seconds` (may be negative).
    virtual void incrementBySecond(qint64 seconds) = 0;
};

} // namespace kairu
