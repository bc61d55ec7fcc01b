/*
 * Gives access to the list an intent carries, or null when it holds another case, so callers must
 * test the pointer.
 */
#include "app/input/InputIntent.h"

namespace kairu {

const QList<DurationSuggestionBoxVariant>* InputIntent::durations() const
{
    // The result points into this intent and lasts only until it is destroyed or assigned.
    const auto* intent = std::get_if<Duration>(&m_value);
    return intent ? &intent->items : nullptr;
}

const QList<ProjectSuggestionBoxVariant>* InputIntent::projects() const
{
    const auto* intent = std::get_if<Project>(&m_value);
    return intent ? &intent->items : nullptr;
}

} // namespace kairu
