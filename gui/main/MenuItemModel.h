#pragma once

#include "app/main/types/MainMenuSelector.h"
#include "platform/color/NamedColor.h"

#include <functional>

namespace kairu {

// What one entry of the main window's menus shows and does. The side rail's entries and the tab bar's
// buttons take the same five values.
struct MenuItemModel
{
    MainMenuSelector menu = MainMenuSelector::Main(); // its icon is the entry's
    ui::NamedColor color{};                           // the active-entry dot
    bool isSession = false;                           // a session or break runs; filled in, never drawn
    bool isActive = false;                            // shows the dot
    std::function<void()> action{};                   // run on a click
};

using TabBarItemModel = MenuItemModel;

} // namespace kairu
