/*
 * Maps a variant and the pane mode to a list of destinations, and routes reads and writes of the
 * current selection to the object that owns it. isActive and handleClickMenu must agree on that
 * owner, or a click would not light the entry it chose. The model stores no selection itself, so
 * its click handler can be const while still changing the referenced objects.
 */
#include "app/main/iOSMenuSelectorModel.h"

#include "app/main/ActivityMenu.h"
#include "app/settings/appstate/AppState.h"

namespace kairu {

using Kind = MainMenuSelector::Kind;

iOSMenuSelectorModel::iOSMenuSelectorModel(AppState& appState, ActivityMenu& workingMenu, Variant variant,
                                           bool isDoublePaneMode)
    : m_appState(appState), m_workingMenu(workingMenu), m_variant(variant),
      m_isDoublePaneMode(isDoublePaneMode)
{
}

QList<MainMenuSelector> iOSMenuSelectorModel::resolveItems(Variant variant, bool isDoublePaneMode)
{
    switch (variant) {
    case Variant::Main:
        return isDoublePaneMode ? MainMenuSelector::doublePaneMain() : MainMenuSelector::main();
    case Variant::Working:
        // An empty list makes showsBar() false, so no bar is drawn in this case.
        return isDoublePaneMode ? QList<MainMenuSelector>{} : MainMenuSelector::workingMenu();
    case Variant::Rest: {
        // A copy, because restMenu() returns a shared static list that the filter below must not
        // alter.
        QList<MainMenuSelector> items = MainMenuSelector::restMenu();
        // The calendar has a pane of its own in the two-pane layout.
        if (isDoublePaneMode)
            items.removeIf([](const MainMenuSelector& menu) { return menu.kind() == Kind::Calendar; });
        return items;
    }
    case Variant::DoublepaneScratchpad:
        if (!isDoublePaneMode)
            return {};
        return {MainMenuSelector::Scratchpad(), MainMenuSelector::Calendar()};
    }
    return {};
}

bool iOSMenuSelectorModel::isActive(const MainMenuSelector& menu) const
{
    switch (m_variant) {
    case Variant::Working:
    case Variant::Rest:
        // The payload counts in this comparison: Analytics with a period kind does not match
        // Analytics without one.
        return m_workingMenu.activeMenu() == menu;
    case Variant::Main:
        return m_appState.activeMenu() == menu;
    case Variant::DoublepaneScratchpad:
        return m_appState.doublePaneWorking() == menu;
    }
    return false;
}

void iOSMenuSelectorModel::handleClickMenu(const MainMenuSelector& menu) const
{
    // Returns before the switch, so on the session pages a destination of any kind, Settings
    // included, is stored unchanged.
    if (m_variant == Variant::Working || m_variant == Variant::Rest) {
        m_workingMenu.setActiveMenu(menu);
        return;
    }
    switch (menu.kind()) {
    case Kind::Analytics:
        // Builds a fresh value, which drops any period kind carried by the clicked entry.
        m_appState.navigateToActiveMenu(MainMenuSelector::Analytics());
        return;
    case Kind::Settings:
        return;
    case Kind::Calendar:
    case Kind::Scratchpad:
        // Only these two kinds can go to the working pane; the other kinds that navigate move the
        // whole window even in the DoublepaneScratchpad variant.
        if (m_variant == Variant::DoublepaneScratchpad)
            m_appState.setDoublePaneWorking(menu);
        else
            m_appState.navigateToActiveMenu(menu);
        return;
    default:
        m_appState.navigateToActiveMenu(menu);
        return;
    }
}

} // namespace kairu
