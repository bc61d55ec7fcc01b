#pragma once

#include "Environment/AppConstant.h"
#include "app/preferences/types/PreferenceMenu.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

class AppState;

// The page after (`down`) or before `active` in `order`, wrapping at both ends; nothing without an active
// page or from a page outside the order.
std::optional<PreferenceMenu> nextSettingMenu(const QList<PreferenceMenu>& order,
                                              const std::optional<PreferenceMenu>& active, bool down);

// Steps the settings screen's active page through the sidebar's order, through the app state's sheet guard.
void navigateToNextMenu(AppState& appState, bool down);

// How the detail pane shows a page: the window-tracker page and the profile list frame themselves; every
// other page, and no page, goes into the scrolling page frame.
bool settingPageIsFramed(const std::optional<PreferenceMenu>& page);

// The app's name in the sidebar's footer, by edition; shown as is.
QString settingFooterName(AppConstant::Variant source);

} // namespace kairu
