#include "app/growth/DebugFlagManager.h"

namespace kairu {

DebugFlagManager& DebugFlagManager::shared()
{
    static DebugFlagManager manager;
    return manager;
}

DebugFlagManager::DebugFlagManager()
{
    for (Variant variant : enumAllCases<Variant>())
        m_state.insert(variant, true);
}

void DebugFlagManager::setState(State state)
{
    // A flag left out of a new map keeps its value: every flag is always present.
    for (auto it = state.cbegin(); it != state.cend(); ++it)
        m_state.insert(it.key(), it.value());
    Q_EMIT stateChanged(m_state);
}

} // namespace kairu
