#include "app/todo/ReflectionViewModel.h"

#include "platform/time/Clock.h"

namespace kairu {

namespace {

constexpr std::chrono::seconds kTickInterval{1};

} // namespace

ReflectionViewModel::ReflectionViewModel(const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler), m_now(clock.now()), m_autoSubmitAt(m_now)
{
}

void ReflectionViewModel::setNow(const QDateTime& now)
{
    m_now = now;
    Q_EMIT nowChanged(m_now);
}

void ReflectionViewModel::setAutoSubmitAt(const QDateTime& date)
{
    m_autoSubmitAt = date;
    Q_EMIT autoSubmitAtChanged(m_autoSubmitAt);
}

void ReflectionViewModel::setPauses(const QList<Pause>& pauses)
{
    m_pauses = pauses;
    Q_EMIT pausesChanged();
}

void ReflectionViewModel::initTimer()
{
    stopTimer();
    m_timer = m_scheduler.every(kTickInterval, [this] { tick(); });
}

void ReflectionViewModel::stopTimer()
{
    m_timer.cancel();
}

void ReflectionViewModel::tick()
{
    setNow(m_clock.now());
    if (m_now > m_autoSubmitAt && m_onSubmit)
        m_onSubmit();
}

} // namespace kairu
