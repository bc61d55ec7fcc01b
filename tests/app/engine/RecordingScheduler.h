/*
 * Wraps a manual scheduler and notes the delay, repetition and precision of each timer request
 * before passing it on. Callbacks run from the wrapped scheduler, so a test advances that one and
 * reads `requests` here. The wrapped scheduler is borrowed and has to outlive this object.
 */
#pragma once

#include "platform/time/Scheduler.h"

#include <QList>

namespace kairu {

// Virtual time that also notes what was asked of it, so tests can check delays and timer precision.
class RecordingScheduler final : public Scheduler
{
public:
    struct Request
    {
        Duration delay;
        bool repeating;
        TimerPrecision precision;
    };

    explicit RecordingScheduler(ManualScheduler& inner) : m_inner(inner) {}

    Cancellable after(Duration delay, std::function<void()> callback, TimerPrecision precision = {}) override
    {
        requests.append({delay, false, precision});
        return m_inner.after(delay, std::move(callback), precision);
    }
    Cancellable every(Duration interval, std::function<void()> callback,
                      TimerPrecision precision = {}) override
    {
        requests.append({interval, true, precision});
        return m_inner.every(interval, std::move(callback), precision);
    }

    Cancellable everyAligned(Duration interval, std::function<void()> callback) override
    {
        // Aligned timers take no precision argument, so the entry is written as Precise; in the
        // list it looks like a precise repeating request.
        requests.append({interval, true, TimerPrecision::Precise});
        return m_inner.everyAligned(interval, std::move(callback));
    }

    QList<Request> requests;

private:
    ManualScheduler& m_inner;
};

} // namespace kairu
