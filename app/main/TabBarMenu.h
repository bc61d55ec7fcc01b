#pragma once

#include "app/engine/SessionState.h"
#include "app/main/types/MainMenuSelector.h"

#include <QChar>
#include <QList>
#include <functional>
#include <optional>

namespace kairu {

class AppState;

// The destinations of the bottom tab bar and of the floating list its More button opens, as plain rules.

// Timer, calendar, analytics, account, the tutorial until every tip is done, then the settings.
QList<MainMenuSelector> tabBarItems(bool completedAllTutorials);

// The settings destination of the tab bar and the side rail: on General at every window width, since the
// settings screen always has a page pane beside its sidebar and would leave it empty without a page.
MainMenuSelector settingsMenuDestination();

// Which destinations get a button of their own: all of them up to six; from seven on the first five, and
// the rest go behind a More button.
struct TabBarButtons
{
    QList<MainMenuSelector> buttons;
    QList<MainMenuSelector> overflow; // what More opens; empty when there is no More button

    bool hasMore() const { return !overflow.isEmpty(); }
};
TabBarButtons tabBarButtons(const QList<MainMenuSelector>& items);

// A tab-bar button is lit for its case whatever the payload: any analytics period, any settings page.
bool isTabBarItemActive(const MainMenuSelector& item, const MainMenuSelector& activeMenu);

// Why the destination entries of the rail, the tab bar and the floating list cannot be used in `state`, as
// a localisation key for their tooltips; none while they can (`disableMenuNavigation`).
std::optional<QString> blockedMenuNavigationReason(SessionState state);

// A button's click: the item callback first, then the destination (once: the one on screen is not shown
// again), then the floating list closes.
void clickTabBarItem(AppState& appState, const MainMenuSelector& item,
                     const std::function<void()>& onItemClick);
// More's click: the floating list opens on the destinations that have no button.
void clickTabBarMore(AppState& appState, const QList<MainMenuSelector>& overflow);

// The rows of the floating list: the overflow More put there, none when it put nothing.
QList<MainMenuSelector> floatingTabBarRows(const std::optional<QList<MainMenuSelector>>& selectors);

// The key of the floating list's row at `index` (from 0) with the command modifier: the numbering goes on
// from the tab bar's, "7", "8", "9", then ":" and ";". Past the fifth row the characters run into keys the
// app binds elsewhere, so those rows get none.
std::optional<QChar> floatingRowShortcutCharacter(int index);
inline constexpr int floatingRowsWithShortcut = 5;

// A row's click: the destination (once), then the list closes.
void clickFloatingTabBarRow(AppState& appState, const MainMenuSelector& item);

} // namespace kairu
