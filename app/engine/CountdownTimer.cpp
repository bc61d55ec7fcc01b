/*
 * Keeps a countdown as a start date, a total length and a buffer of paused seconds, and derives
 * its readings from them. overrideTimer loads these values and starts the tick, which moves
 * Started to Overflowed once the total is passed. _pause freezes the reading at the pause date,
 * unpause adds the time spent paused to the buffer, and stop cancels the tick and resets.
 */
#include "app/engine/CountdownTimer.h"

#include "app/model/date/DurationText.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace kairu {

namespace {

// A negative or undefined amount of time reads as none.
double atLeastZero(double seconds)
{
    return std::isnan(seconds) || seconds < 0 ? 0 : seconds;
}

} // namespace

// m_pauseDate copies m_startDate, so the header must keep declaring m_startDate first.
CountdownTimer::CountdownTimer(const Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_clock(clock), m_scheduler(scheduler), m_startDate(clock.now()),
      m_pauseDate(m_startDate)
{
}

CountdownTimer::~CountdownTimer() = default;

void CountdownTimer::setState(State state)
{
    m_state = state;
    Q_EMIT stateChanged(state);
    Q_EMIT changed();
}

void CountdownTimer::setStartDate(const QDateTime& date)
{
    m_startDate = date;
    Q_EMIT startDateChanged(date);
    Q_EMIT changed();
}

void CountdownTimer::setPauseDate(const QDateTime& date)
{
    m_pauseDate = date;
    Q_EMIT pauseDateChanged(date);
    Q_EMIT changed();
}

void CountdownTimer::setTotalSecond(double seconds)
{
    m_totalSecond = seconds;
    Q_EMIT totalSecondChanged(seconds);
    Q_EMIT changed();
}

double CountdownTimer::relativeSecondElapsed() const
{
    double elapsed = 0;
    switch (m_state) {
    case State::Idle:
        return 0;
    case State::Started:
    case State::Overflowed:
        // Started 100 s ago with 20 s of pauses in the buffer, the clock reads 80 s elapsed.
        elapsed = secondsSince1970(m_clock.now()) - secondsSince1970(m_startDate) - m_pauseBuffer;
        break;
    case State::Paused:
        elapsed = secondsSince1970(m_pauseDate) - secondsSince1970(m_startDate) - m_pauseBuffer;
        break;
    }
    return atLeastZero(elapsed);
}

double CountdownTimer::secondRemaining() const
{
    const double remaining = std::min(m_totalSecond - relativeSecondElapsed(), m_totalSecond);
    return atLeastZero(remaining);
}

QString CountdownTimer::secondRemainingDisplay() const
{
    // Nearest whole second, halves away from zero: 59.5 s left shows as a full minute.
    return clockString(std::round(secondRemaining()));
}

double CountdownTimer::normalizedProgress() const
{
    // A total of zero divides by zero: with nothing elapsed that is NaN and reads as full, and
    // with time elapsed it is infinity, capped to 1 below.
    const double x = relativeSecondElapsed() / m_totalSecond;
    if (std::isnan(x))
        return 1;
    if (x <= 0)
        return 0;
    return std::min(x, 1.0);
}

double CountdownTimer::relativeProgress() const
{
    // Measures the time left against one hour, not against the total: 900 s left gives 0.25, and
    // 7200 s is capped at 1.
    const double left = m_totalSecond - relativeSecondElapsed();
    const double x = left / 3600;
    if (left < 0 || std::isnan(x) || x <= 0)
        return 0;
    return std::min(x, 1.0);
}

void CountdownTimer::overrideTimer(std::optional<QDateTime> startDate, std::optional<QDateTime> pauseDate,
                                   std::optional<double> totalSecond, std::optional<double> pauseBuffer)
{
    setStartDate(startDate.value_or(m_startDate));
    setTotalSecond(totalSecond.value_or(m_totalSecond));
    m_pauseBuffer = pauseBuffer.value_or(m_pauseBuffer);
    setPauseDate(pauseDate.value_or(m_pauseDate));
    // Started has to be set before the comparison below, because elapsed reads 0 while Idle and
    // stops at the pause date while Paused.
    setState(State::Started);
    setState(relativeSecondElapsed() > m_totalSecond ? State::Overflowed : State::Started);
    // The clock keeps ticking while paused; only stop() or the next override ends it.
    m_timer = m_scheduler.every(
        TIMER_REFRESH_RATE, [this] { internalTick(); }, TimerPrecision::Precise);
}

void CountdownTimer::internalTick()
{
    // Strictly greater, so a clock exactly at its total is still Started. A paused clock is never
    // moved to Overflowed here.
    if (m_state == State::Started && relativeSecondElapsed() > m_totalSecond)
        setState(State::Overflowed);
    tick();
}

void CountdownTimer::tick()
{
    if (m_onTick)
        m_onTick(m_state, relativeSecondElapsed(), m_pauseBuffer, m_startDate, m_clock.now());
    Q_EMIT changed();
}

void CountdownTimer::stop()
{
    m_timer.cancel();
    reset();
}

void CountdownTimer::overridePause(const QDateTime& date)
{
    _pause(date);
}

void CountdownTimer::pause()
{
    _pause(m_clock.now());
}

void CountdownTimer::_pause(const QDateTime& date)
{
    // A second pause is ignored, which keeps the first pause date and so the full length of the
    // pause.
    if (m_state != State::Started && m_state != State::Overflowed)
        return;
    setState(State::Paused);
    setPauseDate(date);
}

void CountdownTimer::unpause(const OnPauseEnd& onPauseEnd)
{
    if (m_state != State::Paused)
        return;
    const QDateTime now = m_clock.now();
    // Paused at 100 s and resumed at 130 s, the buffer grows by 30, so elapsed carries on from
    // where it froze.
    m_pauseBuffer += secondsSince1970(now) - secondsSince1970(m_pauseDate);
    if (onPauseEnd)
        onPauseEnd(m_pauseDate, now, m_pauseBuffer);
    // A session that had overflowed before the pause also resumes as Started; the next tick past
    // the total makes it Overflowed again.
    setState(State::Started);
}

void CountdownTimer::reset()
{
    // Leaves the tick scheduled and both dates untouched; stop cancels the tick before calling
    // this.
    setTotalSecond(0);
    m_pauseBuffer = 0;
    setState(State::Idle);
}

} // namespace kairu
