/*
 * Stores the new menu before emitting, so slots reading activeMenu see it.
 */
#include "app/main/ActivityMenu.h"

namespace kairu {

void ActivityMenu::setActiveMenu(const MainMenuSelector& menu)
{
    m_activeMenu = menu;
    Q_EMIT activeMenuChanged(m_activeMenu);
}

} // namespace kairu
