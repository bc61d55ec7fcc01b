/*
 * Moves the machine from idle through loading to final. In idle, a strategy command yields the
 * single effect that names the work to start; in loading, the progress, success and failure
 * commands change the state alone and yield no effects. A command that does not fit the current
 * case gets invalidTransition, and the state stays as it was.
 */
#include "app/account/types/LoggedInTransitionMachine.h"

namespace kairu {

QString LoggedInTransitionMachine::debugName() const
{
    switch (m_case) {
    case Case::loading:
        return QStringLiteral("loading");
    case Case::idle:
        return QStringLiteral("idle");
    case Case::final_:
        return QStringLiteral("final");
    }
    return {};
}

tl::expected<QList<LoggedInTransitionEffect>, StateMachineError>
LoggedInTransitionMachine::throwingTransition(const Command& command)
{
    using Kind = Command::Kind;
    const auto startWith = [this](Effect effect) {
        *this = loading(0);
        return QList<Effect>{effect};
    };
    // Tested before the case checks because it is accepted in every case; a machine that is
    // already final takes it too and stays final.
    if (command.kind == Kind::TEMPORARY_IMMEDIATE_SUCCESS) {
        *this = final_();
        return QList<Effect>{};
    }
    if (m_case == Case::idle) {
        switch (command.kind) {
        case Kind::MERGE_WITH_REMOTE:
            return startWith(Effect::MergeWithRemote);
        case Kind::USE_REMOTE_ONLY:
            return startWith(Effect::UseRemoteOnly);
        case Kind::USE_LOCAL_ONLY:
            return startWith(Effect::UseLocalOnly);
        default:
            break;
        }
    }
    if (m_case == Case::loading) {
        switch (command.kind) {
        case Kind::UPDATE_PROGRESS:
            *this = loading(command.progress);
            return QList<Effect>{};
        case Kind::INITIALIZE_SUCCESS:
            *this = final_();
            return QList<Effect>{};
        // The case is still loading afterwards, so INITIALIZE_SUCCESS can follow but a new
        // strategy command is refused.
        case Kind::FAILURE:
            // The display shows the end while the machine waits for a success.
            *this = loading(1);
            return QList<Effect>{};
        default:
            break;
        }
    }
    return tl::unexpected(StateMachineError::invalidTransition);
}

} // namespace kairu
