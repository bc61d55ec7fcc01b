#pragma once

#include "app/main/types/MainMenuSelector.h"

#include <QList>

namespace kairu {

// The destinations of the side rail as plain rules. Its settings entry sits apart, at the bottom, and goes to
// `settingsMenuDestination` (TabBarMenu.h).

// Timer, analytics, account, and the tutorial until every tip is done.
QList<MainMenuSelector> sideMenuItems(bool completedAllTutorials);

// A rail entry is lit only for its exact destination: an analytics page with a period kind leaves the
// analytics entry dark.
bool isSideMenuItemActive(const MainMenuSelector& item, const MainMenuSelector& activeMenu);
// The settings entry is lit on every settings page.
bool isSideMenuSettingsActive(const MainMenuSelector& activeMenu);

} // namespace kairu
