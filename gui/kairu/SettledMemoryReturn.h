#pragma once

#include "app/engine/SessionState.h"
#include "platform/time/Scheduler.h"

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace kairu {

class Clock;
class SessionMachineObservable;

// Hands memory back to the system once the app settles after work it does not repeat soon: a while after the
// first window shows, and a while after a session ends back at idle. In between the allocator keeps freed
// pages for reuse, as a shown window's pictures come and go; an app that then waits at idle for hours would
// carry start-up's and the last session's leftovers all along.
// The return and the code faulting back in after it hold the GUI thread for tens of milliseconds, so it waits
// until the person has also left the app alone for as long.
class SettledMemoryReturn : public QObject
{
public:
    // Long enough for the screens that just closed to finish their transitions and be deleted.
    static constexpr Scheduler::Duration settle = std::chrono::seconds(3);

    SettledMemoryReturn(SessionMachineObservable& machine, Scheduler& scheduler, const Clock& clock,
                        std::function<void()> giveBack);

    // Start-up's work is done: the first window shows, or the app was launched hidden. Called again before it
    // settles, it counts from the last call.
    void started();
    // The person used the app (a key, the mouse, touch): a pending return waits `settle` from now. Called for
    // every such event, so it only notes the time; with nothing pending it does nothing.
    void interacted();

private:
    void stateChanged(SessionState state);
    void giveBackLater();
    void waitFor(Scheduler::Duration delay);
    void waited();

    Scheduler& m_scheduler;
    const Clock& m_clock;
    std::function<void()> m_giveBack;
    SessionState m_state;
    Cancellable m_pending;
    // The last input while a return was pending, in milliseconds since 1970.
    std::optional<qint64> m_lastInput;
};

} // namespace kairu
