#pragma once

#include "app/model/statemachine/StateMachineError.h"

#include <QList>
#include <QString>
#include <concepts>
#include <optional>
#include <tl/expected.hpp>
#include <utility>

namespace kairu {

// What a machine value must offer to be run by `StateMachineService`: it is its own state, takes a
// `Command`, returns `Effect`s, compares by value, and names its current case for diagnostics.
template <typename M>
concept StateMachineLike = std::copyable<M> && std::equality_comparable<M> && requires
{
    typename M::Command;
    typename M::Effect;
} && std::equality_comparable<typename M::Effect> &&
    requires(M& machine, const M& constMachine, const typename M::Command& command)
{
    {
        machine.throwingTransition(command)
        } -> std::same_as<tl::expected<QList<typename M::Effect>, StateMachineError>>;
    {
        machine.transition(command)
        } -> std::same_as<QList<typename M::Effect>>;
    {
        constMachine.isValidTransition(command)
        } -> std::same_as<bool>;
    // Only the case's name: states may carry tokens or personal data that must not reach a log.
    {
        constMachine.debugName()
        } -> std::convertible_to<QString>;
};

// The shared behaviour of every machine. `M` derives from this with itself as the first argument and
// supplies `throwingTransition(command)`, which moves the value to its next state and returns the effects,
// or fails with `StateMachineError::invalidTransition` leaving the value unchanged. A machine may shadow
// `stateEqualityComparator` and `entryExitState`; the defaults are plain equality and no entry/exit effects.
template <typename M, typename C, typename E> class StateMachine
{
public:
    using State = M;
    using Command = C;
    using Effect = E;
    // (entry effect, exit effect) of a state.
    using EntryExit = std::pair<std::optional<E>, std::optional<E>>;

    bool stateEqualityComparator(const M& prevState, const M& newState) const
    {
        return prevState == newState;
    }
    std::optional<EntryExit> entryExitState(const M&) const { return std::nullopt; }

    // Applies the command in place; a refused command changes nothing and yields no effects.
    QList<E> transition(const C& command) { return self().throwingTransition(command).value_or(QList<E>{}); }

    // Tries the command on a copy: the machine itself never changes.
    bool isValidTransition(const C& command) const
    {
        M copy = self();
        return copy.throwingTransition(command).has_value();
    }

    // Stores `newState`; when it differs from the old one, yields the old state's exit effect and then
    // the new state's entry effect.
    QList<E> internalTransition(M newState)
    {
        M oldState = std::move(self());
        self() = std::move(newState);
        if (self().stateEqualityComparator(oldState, self()))
            return {};
        return getExitEffectByState(oldState) + getEntryEffectByState(self());
    }

    QList<E> getEntryEffectByState(const M& state) const
    {
        const auto pair = self().entryExitState(state);
        return pair && pair->first ? QList<E>{*pair->first} : QList<E>{};
    }

    QList<E> getExitEffectByState(const M& state) const
    {
        const auto pair = self().entryExitState(state);
        return pair && pair->second ? QList<E>{*pair->second} : QList<E>{};
    }

    // The framework holds no state of its own, so a machine's defaulted equality is decided by its data.
    friend bool operator==(const StateMachine&, const StateMachine&) = default;

protected:
    StateMachine() = default;

private:
    M& self() { return static_cast<M&>(*this); }
    const M& self() const { return static_cast<const M&>(*this); }
};

} // namespace kairu
