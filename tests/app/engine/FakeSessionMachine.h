#pragma once

#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/SessionMachineServiceable.h"
#include "app/engine/SessionStateProvidable.h"

#include <QList>
#include <functional>

namespace kairu::test {

// A session machine that only remembers: the events it was sent, and a state, title and focus length set by
// the test. Setting the state or the active session announces it like the real machine.
class FakeSessionMachine final : public SessionMachineObservable,
                                 public SessionMachineServiceable,
                                 public SessionStateProvidable
{
public:
    FakeSessionMachine(const Clock& clock, Scheduler& scheduler, SessionState state = SessionState::idle)
        : m_countdown(clock, scheduler), m_state(state)
    {
    }

    using SessionMachineObservable::event; // the QObject's own event handler stays reachable
    void event(const SessionEvent& event) override { events.append(event); }

    SessionState state() const override { return m_state; }
    void setState(SessionState state)
    {
        m_state = state;
        Q_EMIT stateChanged(state);
    }

    std::shared_ptr<const ActiveSessionRepresentable> activeSession() const override
    {
        return m_activeSession;
    }
    void setActiveSession(std::shared_ptr<const ActiveSessionRepresentable> session)
    {
        m_activeSession = std::move(session);
        Q_EMIT activeSessionChanged();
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
    std::shared_ptr<const ActiveSessionRepresentable> m_activeSession =
        std::make_shared<FreeActiveSession>(QString(), std::nullopt);
};

} // namespace kairu::test
