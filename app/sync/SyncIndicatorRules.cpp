/*
 * Decides from the connection state alone whether the sync indicator shows.
 */
#include "app/sync/SyncIndicatorRules.h"

namespace kairu {

bool renderIndicator(const Reachable::State& state)
{
    return state.kind() == Reachable::State::Kind::Syncing;
}

} // namespace kairu
