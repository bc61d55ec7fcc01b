#pragma once

#include "gui/main/ProgressViews.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Animated.h"

#include <functional>

namespace kairu {

// A self-timed ring: each time it is shown it fills up and then drains one step a second over `duration`
// seconds, sliding linearly between steps, and calls `onComplete` on the tick after it is empty. Hiding it
// does not stop the count; destroying it does. `onComplete` may destroy the view.
class RadialProgressWithTimerView : public RadialProgressView
{
    Q_OBJECT

public:
    struct Params
    {
        qreal diameter = 32;
        qreal strokeWidth = 4;
        ui::NamedColor color{};
        int duration = 0;
        std::function<void()> onComplete{};
    };

    // The scheduler and the animator outlive the view.
    RadialProgressWithTimerView(Scheduler& scheduler, ui::Animator& animator, Params params,
                                QWidget* parent = nullptr);

    int timeRemaining() const { return m_timeRemaining; }
    // The fraction the ring is heading for; `props().progress` is the one drawn now.
    double targetProgress() const { return m_progress.target(); }
    bool isCounting() const { return m_timer.isActive(); }

    // Starts the count from a full ring, dropping a count under way.
    void startTimer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tick();

    Scheduler& m_scheduler;
    Params m_params;
    ui::Animated<double> m_progress;
    int m_timeRemaining;
    Cancellable m_timer;
};

} // namespace kairu
