/*
 * Follows the session machine's state and runs two scheduler timers while it is breathe. The fast
 * timer derives the pulse from elapsed clock time, the slow one counts seconds and derives breath
 * and direction from that count. A non-zero total marks a running exercise, so stopping must clear
 * it before another can start.
 */
#include "app/main/BreatheManager.h"

#include "app/engine/SessionEvent.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/SessionMachineServiceable.h"
#include "app/settings/profile/SettingModelContainable.h"
#include "platform/time/Clock.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace kairu {

BreatheManager::BreatheManager(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(collaborators)
{
    // Read once by hand, because the signal reports only later changes and the machine may already
    // be in breathe.
    followState();
    connect(&m_c.states, &SessionMachineObservable::stateChanged, this, &BreatheManager::followState);
}

double BreatheManager::pulseScaleAt(double seconds)
{
    // The quarter-turn shift starts each breath at the sine's lowest point: 0 s gives 1, 2 s gives
    // 6, 4 s gives 11, and 8 s is back at 1.
    const double phase = std::fmod(seconds, double(SECONDS_PER_BREATH)) / double(SECONDS_PER_BREATH);
    return (std::sin(phase * 2 * std::numbers::pi - std::numbers::pi / 2) + 1) * 0.5 * 10 + 1;
}

void BreatheManager::followState()
{
    if (m_c.states.state() == SessionState::breathe)
        activateBreatheTimer();
    else
        deactivateBreatheTimer();
}

void BreatheManager::activateBreatheTimer()
{
    // A repeated breathe value keeps the running exercise (but none was counted for zero breaths).
    if (m_totalBreatheCount != 0)
        return;
    setCurrentBreatheSecond(1);
    setTotalBreatheCount(m_c.settings[&UserSettingOptional::totalBreath]);
    // Uses the total stored just above, so 3 breaths make 24 seconds.
    m_durationSecond = m_totalBreatheCount * SECONDS_PER_BREATH;
    m_startPulseMs = m_c.clock.nowMSecsSinceEpoch();
    m_pulseScaleTimer = m_c.scheduler.every(
        PULSE_TICK, [this] { tickPulse(); }, TimerPrecision::Precise);
    m_pulseTimer = m_c.scheduler.every(
        SECOND_TICK, [this] { tickSecond(); }, TimerPrecision::Precise);
}

void BreatheManager::deactivateBreatheTimer()
{
    m_pulseTimer.cancel();
    m_pulseScaleTimer.cancel();
    m_startPulseMs.reset();
    setPulseScale(1.0);
    setIsBreatheIn(true);
    setCurrentBreatheSecond(1);
    setTotalBreatheCount(0);
    setBreatheCount(1);
}

void BreatheManager::tickPulse()
{
    // Without a start time there is no elapsed time to draw from.
    if (!m_startPulseMs)
        return;
    setPulseScale(pulseScaleAt(double(m_c.clock.nowMSecsSinceEpoch() - *m_startPulseMs) / 1000.0));
}

void BreatheManager::tickSecond()
{
    const qint64 counter = m_currentBreatheSecond + 1;
    setCurrentBreatheSecond(counter);
    // The elapsed seconds are counter - 1: 1 to 3 give 0 or 1, breathing in; 4 to 7 give 2 or 3,
    // breathing out; 8 wraps to in.
    setIsBreatheIn(((counter - 1) / 2) % 4 < 2);
    if ((counter - 1) % SECONDS_PER_BREATH == 0)
        setBreatheCount(m_breatheCount + 1);
    // Sent again each second until the machine leaves breathe, which stops the exercise.
    if (counter > m_durationSecond)
        m_c.machine.event(SessionEvent(SessionEventKind::startFocus));
}

void BreatheManager::setTotalBreatheCount(qint64 count)
{
    publish(m_totalBreatheCount, count, &BreatheManager::totalBreatheCountChanged);
}

void BreatheManager::setCurrentBreatheSecond(qint64 second)
{
    publish(m_currentBreatheSecond, second, &BreatheManager::currentBreatheSecondChanged);
}

void BreatheManager::setBreatheCount(qint64 count)
{
    publish(m_breatheCount, count, &BreatheManager::breatheCountChanged);
}

void BreatheManager::setIsBreatheIn(bool breatheIn)
{
    publish(m_isBreatheIn, breatheIn, &BreatheManager::isBreatheInChanged);
}

void BreatheManager::setPulseScale(double scale)
{
    publish(m_pulseScale, scale, &BreatheManager::pulseScaleChanged);
}

} // namespace kairu
