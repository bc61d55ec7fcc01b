#include "app/timeline/TimerTimelineItemViewModel.h"

#include "platform/time/Clock.h"

#include <QPointer>

namespace kairu {

TimerTimelineItemViewModel::TimerTimelineItemViewModel(const Clock& clock, Scheduler& scheduler,
                                                       QObject* parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler), m_now(clock.now())
{
    startTick();
}

void TimerTimelineItemViewModel::startTick()
{
    // The tick holds the model weakly: the handle stops it with the model, and a tick already under way when
    // the model goes finds nothing to set.
    m_timer = m_scheduler.every(refreshInterval, [model = QPointer(this)] {
        if (model)
            model->setNow(model->m_clock.now());
    });
}

void TimerTimelineItemViewModel::setNow(const QDateTime& now)
{
    m_now = now;
    Q_EMIT nowChanged(m_now);
}

void TimerTimelineItemViewModel::onDisappear()
{
    m_timer.cancel();
}

void TimerTimelineItemViewModel::onAppear()
{
    if (m_timer.isActive())
        return;
    setNow(m_clock.now());
    startTick();
}

} // namespace kairu
