#pragma once

#include <QtGlobal>

namespace kairu {

class Clock;

// Milliseconds on a clock that keeps the pace of real time and never jumps, whatever is done to the wall
// clock; only the difference between two readings means anything. Throttles measure with it, so a system
// clock set back an hour does not hold them for an hour.
class SteadyClock
{
public:
    virtual ~SteadyClock() = default;
    virtual qint64 steadyMSecs() const = 0;
};

class SystemSteadyClock final : public SteadyClock
{
public:
    qint64 steadyMSecs() const override;
};

// A steady clock paced by a wall clock: it moves on as that clock moves forward and stands still while that
// clock is set back, so a throttle never waits out a backward jump. Over the app's clock it follows the
// tests' virtual time too.
class ForwardSteadyClock final : public SteadyClock
{
public:
    explicit ForwardSteadyClock(const Clock& clock) : m_clock(clock) {}
    qint64 steadyMSecs() const override;

private:
    const Clock& m_clock;
    mutable qint64 m_last = 0;
    mutable qint64 m_steady = 0;
    mutable bool m_read = false;
};

// A steady clock that only moves when told to, beside a test's wall clock.
class ManualSteadyClock final : public SteadyClock
{
public:
    qint64 steadyMSecs() const override { return m_msecs; }
    void advance(qint64 msecs) { m_msecs += msecs; }

private:
    qint64 m_msecs = 0;
};

} // namespace kairu
