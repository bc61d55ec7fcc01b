#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the onboarding, the checklist, the user page and the developer's flag and experiment pages
// are built.
void registerGrowthViews(ViewBuilders& builders);

} // namespace kairu
