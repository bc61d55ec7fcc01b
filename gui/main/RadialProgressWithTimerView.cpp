/*
 * Drains a ring once a second from full to empty and then reports completion, using the scheduler
 * for the steps and the animator for the slide between them.
 */
#include "gui/main/RadialProgressWithTimerView.h"

#include "app/design/Palette.h"

#include <QShowEvent>

namespace kairu {

// The base class adds the stroke to its diameter, so it is taken off here: 32 becomes 28, and the
// view measures 32 again.
RadialProgressWithTimerView::RadialProgressWithTimerView(Scheduler& scheduler, ui::Animator& animator,
                                                         Params params, QWidget* parent)
    : RadialProgressView(
          {params.diameter - params.strokeWidth, params.strokeWidth, 0, DSLightGray(), params.color}, parent),
      m_scheduler(scheduler), m_params(std::move(params)),
      m_progress(animator, 0, [this] { setProgress(m_progress.value()); }), m_timeRemaining(m_params.duration)
{
}

void RadialProgressWithTimerView::showEvent(QShowEvent* event)
{
    RadialProgressView::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window, and do not restart the count.
    if (!event->spontaneous())
        startTimer();
}

void RadialProgressWithTimerView::startTimer()
{
    m_timer = {};
    m_timeRemaining = m_params.duration;
    m_progress.set(1, std::nullopt);
    m_timer = m_scheduler.every(std::chrono::seconds(1), [this] { tick(); });
}

void RadialProgressWithTimerView::tick()
{
    // A duration of 3 steps through 2/3, 1/3 and 0, and completes on the fourth tick. A duration
    // of 0 completes on the first, before the division below.
    if (m_timeRemaining < 1) {
        m_timer = {};
        // The callback may destroy this view: nothing of it is touched afterwards.
        const auto onComplete = m_params.onComplete;
        if (onComplete)
            onComplete();
        return;
    }
    --m_timeRemaining;
    m_progress.set(double(m_timeRemaining) / double(m_params.duration), ui::Anim::linear(1));
}

} // namespace kairu
