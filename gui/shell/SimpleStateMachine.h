#pragma once

namespace kairu {

// A small machine whose actions move it between states.
template <typename State, typename Action> class SimpleStateMachine
{
public:
    virtual ~SimpleStateMachine() = default;
    virtual void event(Action action) = 0;
    virtual void transition(State to) = 0;
};

} // namespace kairu
