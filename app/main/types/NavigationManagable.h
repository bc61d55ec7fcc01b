#pragma once

namespace kairu {

class MainMenuSelector;

// Moves the main window to another destination.
class NavigationManagable
{
public:
    virtual ~NavigationManagable() = default;
    virtual void navigateToActiveMenu(const MainMenuSelector& menu) = 0;
};

} // namespace kairu
