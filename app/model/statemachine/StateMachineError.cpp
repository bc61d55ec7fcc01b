/*
 * Turns a refusal reason into fixed text, or empty text for a value outside the enumerators.
 */
#include "app/model/statemachine/StateMachineError.h"

namespace kairu {

QString errorDescription(StateMachineError error)
{
    switch (error) {
    case StateMachineError::invalidTransition:
        return QStringLiteral("Invalid transition");
    }
    return {};
}

} // namespace kairu
