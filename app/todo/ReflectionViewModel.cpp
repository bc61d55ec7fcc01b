/*
 * Runs a countdown that ends in an automatic submission. A surface arms it, which sets the
 * deadline and the callback and starts the timer; each tick then moves the time and compares it
 * with the deadline. Both surfaces share this one state, so a later arming replaces the earlier
 * callback and makes its token stale.
 */
#include "app/todo/ReflectionViewModel.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/sync/types/EventControllable.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace kairu {

namespace {

constexpr std::chrono::seconds reflectionTickInterval{1};

} // namespace

ReflectionViewModel::ReflectionViewModel(const Clock& clock, Scheduler& scheduler,
                                         const SessionMachineService& store,
                                         const EventControllable& eventController, QObject* parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler), m_store(store),
      m_eventController(eventController), m_now(clock.now()),
      m_autoSubmitAt(m_now.addSecs(initialDelay.count()))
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
    m_timer = m_scheduler.every(reflectionTickInterval, [this] { tick(); });
}

void ReflectionViewModel::stopTimer()
{
    m_timer.cancel();
}

std::chrono::seconds ReflectionViewModel::delay() const
{
    return m_store.originActorId() == m_eventController.actorId() ? localDelay : remoteDelay;
}

ReflectionViewModel::ArmToken ReflectionViewModel::arm(std::function<void()> onSubmit)
{
    // The deadline is renewed before the timer starts, so no tick of this arming meets an old one.
    resetDeadline();
    setOnSubmit(std::move(onSubmit));
    initTimer();
    return ++m_latestArming;
}

void ReflectionViewModel::resetDeadline()
{
    const QDateTime now = m_clock.now();
    setNow(now);
    setAutoSubmitAt(now.addSecs(delay().count()));
}

void ReflectionViewModel::disarm(ArmToken token)
{
    // If the window armed with token 1 and the mini player then with 2, disarm(1) leaves the mini
    // player's countdown running.
    if (token != m_latestArming)
        return;
    stopTimer();
    // The submission may point into the surface that is going away.
    m_onSubmit = {};
}

void ReflectionViewModel::tick()
{
    if (m_inputHeldElsewhere && m_inputHeldElsewhere()) {
        // The user is busy in a dialog of ours (a folder to choose, say), not away: the time left stays.
        const qint64 left = std::max<qint64>(0, m_now.msecsTo(m_autoSubmitAt));
        // The time left was measured before setNow() replaces the previous time. With 12:00:20
        // shown and a deadline of 12:01:00, 40 seconds remain, so a tick at 12:00:21 moves the
        // deadline to 12:01:01.
        const QDateTime now = m_clock.now();
        setNow(now);
        setAutoSubmitAt(now.addMSecs(left));
        return;
    }
    setNow(m_clock.now());
    // The comparison is strict: a tick exactly at the deadline does not submit yet. An empty
    // callback is skipped, as calling it would throw.
    if (m_now > m_autoSubmitAt && m_onSubmit)
        m_onSubmit();
}

} // namespace kairu
