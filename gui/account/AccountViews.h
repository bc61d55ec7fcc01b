#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the account pages: the settings screen's account page and the onboarding's sign-in are built.
void registerAccountViews(ViewBuilders& builders);

} // namespace kairu
