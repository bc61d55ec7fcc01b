#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the sync indicator are built.
void registerSyncViews(ViewBuilders& builders);

} // namespace kairu
