#pragma once

#include "app/sync/Reachable.h"

namespace kairu {

// The spinner at the window's corner shows only while a connection is being opened and synced.
bool renderIndicator(const Reachable::State& state);

} // namespace kairu
