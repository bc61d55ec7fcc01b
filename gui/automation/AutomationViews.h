#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the automation hooks' pages, one for each kind of hook are built.
void registerAutomationViews(ViewBuilders& builders);

} // namespace kairu
