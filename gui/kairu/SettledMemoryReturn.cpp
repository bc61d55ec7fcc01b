#include "gui/kairu/SettledMemoryReturn.h"

#include "app/engine/SessionMachineObservable.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace kairu {

SettledMemoryReturn::SettledMemoryReturn(SessionMachineObservable& machine, Scheduler& scheduler,
                                         const Clock& clock, std::function<void()> giveBack)
    : m_scheduler(scheduler), m_clock(clock), m_giveBack(std::move(giveBack)), m_state(machine.state())
{
    connect(&machine, &SessionMachineObservable::stateChanged, this, &SettledMemoryReturn::stateChanged);
}

void SettledMemoryReturn::started()
{
    giveBackLater();
}

void SettledMemoryReturn::interacted()
{
    if (m_pending.isActive())
        m_lastInput = m_clock.nowMSecsSinceEpoch();
}

void SettledMemoryReturn::stateChanged(SessionState state)
{
    const SessionState before = std::exchange(m_state, state);
    if (state == SessionState::idle && before != SessionState::idle)
        giveBackLater();
    else if (state != SessionState::idle)
        m_pending.cancel(); // a new session's screens are being built: nothing settled to give back
}

void SettledMemoryReturn::giveBackLater()
{
    m_lastInput.reset();
    waitFor(settle);
}

void SettledMemoryReturn::waitFor(Scheduler::Duration delay)
{
    m_pending = m_scheduler.after(delay, [this] { waited(); });
}

void SettledMemoryReturn::waited()
{
    // Input only noted its time: the wait goes on for what is left of `settle` after the last one, instead
    // of a timer restarted on every move of the mouse. A clock set back never makes it wait longer than that.
    if (const auto input = std::exchange(m_lastInput, std::nullopt)) {
        const qint64 left = *input + settle.count() - m_clock.nowMSecsSinceEpoch();
        if (left > 0) {
            waitFor(Scheduler::Duration(std::min<qint64>(left, settle.count())));
            return;
        }
    }
    m_pending = {};
    m_giveBack();
}

} // namespace kairu
