/*
 * Builds the side rail's entries and decides which is lit, comparing whole destinations for
 * ordinary entries but only the settings case for the settings entry, which the list leaves out.
 */
#include "app/main/SideMenu.h"

namespace kairu {

QList<MainMenuSelector> sideMenuItems(bool completedAllTutorials)
{
    QList<MainMenuSelector> items{MainMenuSelector::Main(), MainMenuSelector::Analytics(),
                                  MainMenuSelector::Account()};
    if (!completedAllTutorials)
        items << MainMenuSelector::Tutorial();
    return items;
}

bool isSideMenuItemActive(const MainMenuSelector& item, const MainMenuSelector& activeMenu)
{
    return item == activeMenu;
}

bool isSideMenuSettingsActive(const MainMenuSelector& activeMenu)
{
    return activeMenu.isSettings();
}

} // namespace kairu
