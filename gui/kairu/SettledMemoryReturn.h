#pragma once

#include "app/engine/SessionState.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <functional>

namespace kairu {

class SessionMachineObservable;

// Hands memory back to the system once the app settles after work it does not repeat soon: a while after the
// first window shows, and a while after a session ends back at idle. In between the allocator keeps freed
// pages for reuse, as a shown window's pictures come and go; an app that then waits at idle for hours would
// carry start-up's and the last session's leftovers all along.
class SettledMemoryReturn : public QObject
{
public:
    // Long enough for the screens that just closed to finish their transitions and be deleted.
    static constexpr Scheduler::Duration settle = std::chrono::seconds(3);

    SettledMemoryReturn(SessionMachineObservable& machine, Scheduler& scheduler,
                        std::function<void()> giveBack);

    // Start-up's work is done: the first window shows, or the app was launched hidden. Called again before it
    // settles, it counts from the last call.
    void started();

private:
    void stateChanged(SessionState state);
    void giveBackLater();

    Scheduler& m_scheduler;
    std::function<void()> m_giveBack;
    SessionState m_state;
    Cancellable m_pending;
};

} // namespace kairu
