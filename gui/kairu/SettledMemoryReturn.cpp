#include "gui/kairu/SettledMemoryReturn.h"

#include "app/engine/SessionMachineObservable.h"

namespace kairu {

SettledMemoryReturn::SettledMemoryReturn(SessionMachineObservable& machine, Scheduler& scheduler,
                                         std::function<void()> giveBack)
    : m_scheduler(scheduler), m_giveBack(std::move(giveBack)), m_state(machine.state())
{
    connect(&machine, &SessionMachineObservable::stateChanged, this, &SettledMemoryReturn::stateChanged);
}

void SettledMemoryReturn::started()
{
    giveBackLater();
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
    m_pending = m_scheduler.after(settle, [this] { m_giveBack(); });
}

} // namespace kairu
