#pragma once

#include <QString>

namespace kairu {

// Why a machine refused a command: the current state does not accept it.
enum class StateMachineError { invalidTransition };

// A fixed text, not a localisation key.
QString errorDescription(StateMachineError error);
inline QString localizedDescription(StateMachineError error)
{
    return errorDescription(error);
}

} // namespace kairu
