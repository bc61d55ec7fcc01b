#pragma once

#include "app/preferences/types/PreferenceMenu.h"
#include "app/preferences/types/SettingProfileDetailMenu.h"
#include "platform/color/NamedColor.h"

#include <QString>
#include <optional>

namespace kairu {

class AppState;
class SettingModelContainer;
enum class NotificationAuthorizationStatus;
enum class CalendarAuthorizationStatus;

// The platform's standard green (#34C759 light, #30D158 dark): the tint of a sidebar row the palette has no
// weight for.
const ui::NamedColor& standardGreen();

// The palette name of the tint of row `index` (from 0) of a sidebar section of colour family `colorScheme`:
// the weights darken down the card from 400.
QString settingMenuTintKey(const QString& colorScheme, int index);
// That palette colour, or the standard green when the palette lacks the name.
ui::NamedColor settingMenuTint(const QString& colorScheme, int index);

// Whether a sidebar row warns that the app lacks a permission its page needs: notifications not authorised,
// calendars without full access. No other page warns.
bool settingMenuShowsBadge(PreferenceMenu page, NotificationAuthorizationStatus notifications,
                           CalendarAuthorizationStatus calendars);

// The profile-editor page a per-profile sidebar row opens; nothing for a page of the settings screen.
std::optional<SettingProfileDetailMenu> profileEditorPage(PreferenceMenu page);

// What a click on a sidebar row does: no page empties the screen; a per-profile page selects the profile
// list and opens the default profile's editor at that page as a sheet (nested over an open one); any other
// page is selected.
void navigateTo(const std::optional<PreferenceMenu>& page, AppState& appState,
                const SettingModelContainer& settingModelContainer);

} // namespace kairu
