#pragma once

#include "platform/time/Scheduler.h"
#include "platform/ui/Anim.h"

#include <functional>
#include <memory>

namespace kairu {
class Clock;
}

namespace kairu::ui {

class AnimationSettings;

// Drives every running animation from one frame timer on the injected clock and scheduler. The timer
// exists only while something animates, so an idle window schedules nothing. GUI thread only.
class Animator
{
public:
    // Frames at 60 Hz, rounded down to whole milliseconds.
    static constexpr Scheduler::Duration frameInterval{16};

    Animator(const Clock& clock, Scheduler& scheduler, const AnimationSettings& settings);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // Runs `animation`: `apply` gets its progress now and on every frame until it finishes, then
    // `finished` runs. When the user switched animation off and `animation` follows the setting, `apply`
    // gets 1 and `finished` runs before this returns. Dropping the handle stops the animation where it is.
    [[nodiscard]] Cancellable start(const Anim& animation, std::function<void(double progress)> apply,
                                    std::function<void()> finished = {});

    // Whether `animation` would move now rather than jump to its end.
    bool animates(const Anim& animation) const;
    bool isAnimating() const;
    int runningCount() const;

    const Clock& clock() const { return m_clock; }
    const AnimationSettings& settings() const { return m_settings; }

private:
    struct Track;
    struct State;
    void frame();

    const Clock& m_clock;
    Scheduler& m_scheduler;
    const AnimationSettings& m_settings;
    std::shared_ptr<State> m_state;
};

} // namespace kairu::ui
