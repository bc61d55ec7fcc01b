#pragma once

namespace kairu {

struct ViewBuilders;

// Registers how the calendar page and day, its forms, pickers and block menus, and the Calendar settings page
// are built.
void registerCalendarViews(ViewBuilders& builders);

} // namespace kairu
