/*
 * Splits destinations between tab-bar buttons and an overflow list, and applies clicks to the app
 * state. The overflow cut off by tabBarButtons is what clickTabBarMore takes to fill the floating
 * list. Clicking a button or a floating row navigates first and then hides that list.
 */
#include "app/main/TabBarMenu.h"

#include "app/settings/appstate/AppState.h"

namespace kairu {

QList<MainMenuSelector> tabBarItems(bool completedAllTutorials)
{
    QList<MainMenuSelector> items{MainMenuSelector::Main(), MainMenuSelector::Calendar(),
                                  MainMenuSelector::Analytics(), MainMenuSelector::Account()};
    if (!completedAllTutorials)
        items << MainMenuSelector::Tutorial();
    items << settingsMenuDestination();
    return items;
}

MainMenuSelector settingsMenuDestination()
{
    return MainMenuSelector::Settings(PreferenceMenu::General);
}

TabBarButtons tabBarButtons(const QList<MainMenuSelector>& items)
{
    constexpr qsizetype mostButtons = 6;
    constexpr qsizetype buttonsBesideMore = 5;
    // Six items all keep their buttons, since a More button would take up the place it frees;
    // seven give five buttons and two items behind More.
    if (items.size() <= mostButtons)
        return {items, {}};
    return {items.first(buttonsBesideMore), items.sliced(buttonsBesideMore)};
}

bool isTabBarItemActive(const MainMenuSelector& item, const MainMenuSelector& activeMenu)
{
    return item.shortString() == activeMenu.shortString();
}

void clickTabBarItem(AppState& appState, const MainMenuSelector& item,
                     const std::function<void()>& onItemClick)
{
    // An empty callback is skipped, because calling an empty std::function throws.
    if (onItemClick)
        onItemClick();
    appState.navigateToActiveMenu(item);
    appState.setShowFloatingTabBarItems(false);
}

void clickTabBarMore(AppState& appState, const QList<MainMenuSelector>& overflow)
{
    appState.setShowFloatingTabBarItems(true);
    appState.setTabBarItemSelectors(overflow);
}

std::optional<QString> blockedMenuNavigationReason(SessionState state)
{
    // disableMenuNavigation alone decides whether there is a reason; the switch only picks its
    // wording, so a blocked state without its own case gets the onboarding key.
    if (!disableMenuNavigation(state))
        return std::nullopt;
    switch (state) {
    case SessionState::breathe:
        return QStringLiteral("$menu_blocked_breathing");
    case SessionState::session_reflect:
        return QStringLiteral("$menu_blocked_reflection");
    default:
        return QStringLiteral("$menu_blocked_onboarding");
    }
}

QList<MainMenuSelector> floatingTabBarRows(const std::optional<QList<MainMenuSelector>>& selectors)
{
    return selectors.value_or(QList<MainMenuSelector>{});
}

std::optional<QChar> floatingRowShortcutCharacter(int index)
{
    if (index < 0 || index >= floatingRowsWithShortcut)
        return std::nullopt;
    // Counts up the character codes from '7': index 2 gives '9', and index 3 gives ':', the code
    // right after it.
    return QChar(char16_t(u'7' + index));
}

void clickFloatingTabBarRow(AppState& appState, const MainMenuSelector& item)
{
    appState.navigateToActiveMenu(item);
    appState.setShowFloatingTabBarItems(false);
}

} // namespace kairu
