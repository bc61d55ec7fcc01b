#pragma once

#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/SessionMachineServiceable.h"
#include "app/engine/SessionStateProvidable.h"

#include <QList>
#include <functional>

namespace kairu::test {

// A session machine that only remembers: the events it was sent, and a state, title and focus length set by
// the test. Setting the state announces it like the real machine.
class FakeSessionMachine final : public SessionMachineObservable,
                                 public SessionMachineServiceable,
                                 public SessionStateProvidable
{
public:
    FakeSessionMachine(const Clock& clock, Scheduler& scheduler, SessionState state = SessionState::idle)
        : m_countdown(clock, scheduler), m_state(state)
    {
    }

    void event(const SessionEvent& event) override { events.append(event); }

    SessionState state() const override { return m_state; }
    void setState(SessionState state)
    {
        m_state = state;
        Q_EMIT stateChanged(state);
    }

    QString displayedMainTaskName() const override { return mainTaskName; }
    const CountdownTimer& countdownTimer() const override { return m_countdown; }
    CountdownTimer& countdown() { return m_countdown; }
    qint64 sessionDuration() const override
    {
        return sessionDurationReader ? sessionDurationReader() : sessionDurationMinutes;
    }

    QList<SessionEvent> events;
    QString mainTaskName = QStringLiteral("—");
    qint64 sessionDurationMinutes = 25;
    // When set, the focus length is read through it (from a real settings container, say).
    std::function<qint64()> sessionDurationReader;

private:
    CountdownTimer m_countdown;
    SessionState m_state;
};

} // namespace kairu::test
