#pragma once

#include "app/model/statemachine/StateMachine.h"

#include <QString>

namespace kairu {

// The strategy chosen for bringing a device's own data together with the server's after signing in.
enum class LoggedInTransitionEffect { MergeWithRemote, UseRemoteOnly, UseLocalOnly };

struct LoggedInTransitionCommand
{
    enum class Kind {
        PROMPT_STRATEGY,
        MERGE_WITH_REMOTE,
        USE_REMOTE_ONLY,
        USE_LOCAL_ONLY,
        UPDATE_PROGRESS,
        INITIALIZE_SUCCESS,
        FAILURE,
        TEMPORARY_IMMEDIATE_SUCCESS,
    };

    static LoggedInTransitionCommand of(Kind kind) { return {kind, 0}; }
    static LoggedInTransitionCommand UPDATE_PROGRESS(double progress)
    {
        return {Kind::UPDATE_PROGRESS, progress};
    }

    Kind kind = Kind::PROMPT_STRATEGY;
    double progress = 0;

    friend bool operator==(const LoggedInTransitionCommand&, const LoggedInTransitionCommand&) = default;
};

// Choosing how a signed-in device's data meets the server's, and the work's progress. Nothing in the app
// enters this step yet; the machine is kept so the account state can carry it.
class LoggedInTransitionMachine
    : public StateMachine<LoggedInTransitionMachine, LoggedInTransitionCommand, LoggedInTransitionEffect>
{
public:
    enum class Case { loading, idle, final_ };
    using Command = LoggedInTransitionCommand;
    using Effect = LoggedInTransitionEffect;

    LoggedInTransitionMachine() = default;
    static LoggedInTransitionMachine initialState() { return idle(); }
    static LoggedInTransitionMachine idle() { return {}; }
    static LoggedInTransitionMachine loading(double progress) { return {Case::loading, progress}; }
    static LoggedInTransitionMachine final_() { return {Case::final_, 0}; }

    Case currentCase() const { return m_case; }
    double progress() const { return m_progress; }
    QString debugName() const;

    tl::expected<QList<Effect>, StateMachineError> throwingTransition(const Command& command);

    friend bool operator==(const LoggedInTransitionMachine&, const LoggedInTransitionMachine&) = default;

private:
    LoggedInTransitionMachine(Case kind, double progress) : m_case(kind), m_progress(progress) {}

    Case m_case = Case::idle;
    double m_progress = 0;
};

} // namespace kairu
