#include "platform/time/SteadyClock.h"

#include <chrono>

namespace kairu {

qint64 SystemSteadyClock::steadyMSecs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace kairu
