#pragma once

#include "platform/time/Scheduler.h"

#include <functional>

namespace kairu {

// Moves a level from one value to another in even steps on a Scheduler, handing each step to `apply`. Used on
// the thread whose Scheduler it is given.
class VolumeFade
{
public:
    using Duration = Scheduler::Duration;
    // Twenty steps a second: smooth to the ear, few wakeups.
    static constexpr Duration defaultStep{50};

    VolumeFade(Scheduler& scheduler, std::function<void(float)> apply, Duration step = defaultStep);

    // Starts from `from` (applied at once) and reaches `to` after `duration`; a fade in progress is dropped.
    // A duration of 0 applies `to` at once.
    void start(float from, float to, Duration duration);
    // Leaves the level where the last step put it.
    void cancel() { m_timer.cancel(); }
    bool isRunning() const { return m_timer.isActive(); }

    // The level `elapsed` into a fade, straight from `from` to `to`, `to` from `duration` on.
    static float levelAt(float from, float to, Duration elapsed, Duration duration);

private:
    Scheduler& m_scheduler;
    std::function<void(float)> m_apply;
    Duration m_step;
    Cancellable m_timer;
};

} // namespace kairu
