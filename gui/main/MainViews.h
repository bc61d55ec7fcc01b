#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the session forms, the date and duration pickers, the quick setting, the floating add menu
// and the export menu are built.
void registerMainViews(ViewBuilders& builders);

} // namespace kairu
