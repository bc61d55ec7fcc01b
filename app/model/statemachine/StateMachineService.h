#pragma once

#include "app/model/statemachine/StateMachine.h"
#include "app/model/statemachine/StateMachineServiceBase.h"

#include <QFuture>

namespace kairu {

// Runs one machine on the main thread: applies the commands sent to it, announces every state, and runs
// each effect as a queued task through `effectHandler`, which every concrete runner supplies. A handler
// reports the outcome of its work by sending a feedback command to the same runner.
template <StateMachineLike M> class StateMachineService : public StateMachineServiceBase
{
public:
    using Command = typename M::Command;
    using Effect = typename M::Effect;

    // Stores the initial state without announcing it.
    explicit StateMachineService(M state, QObject* parent = nullptr)
        : StateMachineServiceBase(parent), m_state(std::move(state))
    {
    }

    const M& state() const { return m_state; }

    // Applies the command and starts its effects in order, without waiting for them. The state is
    // announced even when the command is refused; a refused command starts nothing.
    void send(const Command& command)
    {
        const QList<Effect> effects = m_state.transition(command);
        announceState(m_state.debugName());
        for (const Effect& effect : effects)
            startEffect([this, effect] { return effectHandler(effect); });
    }

protected:
    void setState(M state)
    {
        m_state = std::move(state);
        announceState(m_state.debugName());
    }

    // Performs one effect on the main thread; the returned future ends when its work does (a handler that
    // finishes at once returns `QtFuture::makeReadyFuture()`).
    virtual QFuture<void> effectHandler(const Effect& effect) = 0;

private:
    M m_state;
};

} // namespace kairu
