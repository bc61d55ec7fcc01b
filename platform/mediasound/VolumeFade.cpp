/*
 * Runs a fade from a repeating timer: each tick adds one step to the elapsed time and applies the
 * straight-line level for it. Progress counts ticks and does not read the clock.
 */
#include "platform/mediasound/VolumeFade.h"

namespace kairu {

// A step of at least 1 keeps the elapsed time growing, so that a fade can reach its end.
VolumeFade::VolumeFade(Scheduler& scheduler, std::function<void(float)> apply, Duration step)
    : m_scheduler(scheduler), m_apply(std::move(apply)), m_step(std::max(step, Duration(1)))
{
}

void VolumeFade::start(float from, float to, Duration duration)
{
    m_timer.cancel();
    if (duration <= Duration::zero()) {
        m_apply(to);
        return;
    }
    m_apply(from);
    auto elapsed = std::make_shared<Duration>(Duration::zero());
    m_timer = m_scheduler.every(
        m_step,
        [this, from, to, duration, elapsed] {
            *elapsed += m_step;
            const bool done = *elapsed >= duration;
            // Cancelling first: the last step may be the one that ends this fade's timer.
            if (done)
                m_timer.cancel();
            m_apply(levelAt(from, to, *elapsed, duration));
        },
        TimerPrecision::Precise);
}

float VolumeFade::levelAt(float from, float to, Duration elapsed, Duration duration)
{
    if (duration <= Duration::zero() || elapsed >= duration)
        return to;
    if (elapsed <= Duration::zero())
        return from;
    // From 1 to 0 over 200 ms, 50 ms in: t is 0.25 and the level 0.75.
    const double t = double(elapsed.count()) / double(duration.count());
    return float(from + (to - from) * t);
}

} // namespace kairu
