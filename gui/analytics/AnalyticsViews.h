#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the analytics page, its filter and its pills and charts are built.
void registerAnalyticsViews(ViewBuilders& builders);

} // namespace kairu
