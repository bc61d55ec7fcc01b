/*
 * Makes a tab bar with the default destinations and no click callback, fixing its height and
 * leaving its width to the layout.
 */
#include "gui/main/TabBarView.h"

#include "app/design/Constant.h"
#include "gui/main/TabBarMenuContainer.h"

namespace kairu {

TabBarMenuContainer* tabBarView(const MenuEnvironment& environment, QWidget* parent)
{
    auto* bar =
        new TabBarMenuContainer(environment, {.direction = TabBarMenuContainer::Direction::Vertical}, parent);
    bar->setFixedHeight(int(CONSTANT::TAB_BAR_MENU::HEIGHT));
    return bar;
}

} // namespace kairu
