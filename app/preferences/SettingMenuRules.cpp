/*
 * Decides how the settings sidebar looks and where its rows lead: row tints, permission badges,
 * and the split between pages of the settings screen and pages of the profile editor. Navigation
 * rests on that split, since a page that maps to an editor page opens a sheet and one that does
 * not is simply selected.
 */
#include "app/preferences/SettingMenuRules.h"

#include "app/model/project/SettingColorTheme.h"
#include "app/notify/types/UserNotificationCenter.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "platform/calendarstore/StoreRecords.h"

#include <memory>

namespace kairu {

const ui::NamedColor& standardGreen()
{
    static const ui::NamedColor green{QColor(0x34, 0xc7, 0x59), QColor(0x30, 0xd1, 0x58)};
    return green;
}

QString settingMenuTintKey(const QString& colorScheme, int index)
{
    // The weight is index + 4 followed by two zeros: with the family "blue", row 0 gives "blue400"
    // and row 2 gives "blue600". There is no upper limit here; settingMenuTint handles a name the
    // palette lacks.
    return colorScheme + QString::number(index + 4) + u"00";
}

ui::NamedColor settingMenuTint(const QString& colorScheme, int index)
{
    return settingColorTheme(settingMenuTintKey(colorScheme, index)).value_or(standardGreen());
}

bool settingMenuShowsBadge(PreferenceMenu page, NotificationAuthorizationStatus notifications,
                           CalendarAuthorizationStatus calendars)
{
    switch (page) {
    case PreferenceMenu::Notification:
        return notifications != NotificationAuthorizationStatus::authorized;
    case PreferenceMenu::Calendar:
        return calendars != CalendarAuthorizationStatus::fullAccess;
    default:
        return false;
    }
}

// Notification and SessionNotification are different pages: only the latter maps to the editor's
// Notification page, the former falls to the default. A new per-profile page needs a case here, or
// navigateTo treats it as an ordinary page.
std::optional<SettingProfileDetailMenu> profileEditorPage(PreferenceMenu page)
{
    switch (page) {
    case PreferenceMenu::Session:
        return SettingProfileDetailMenu::Session;
    case PreferenceMenu::SessionNotification:
        return SettingProfileDetailMenu::Notification;
    case PreferenceMenu::WebsiteBlocker:
        return SettingProfileDetailMenu::WebBlocker;
    case PreferenceMenu::AppBlocker:
        return SettingProfileDetailMenu::AppBlocker;
    case PreferenceMenu::iOSDistractionBlocker:
        return SettingProfileDetailMenu::iOSDistractionBlocker;
    default:
        return std::nullopt;
    }
}

void navigateTo(const std::optional<PreferenceMenu>& page, AppState& appState,
                const SettingModelContainer& settingModelContainer)
{
    // A missing page and an ordinary page both end up as nullopt, so the branch below serves both
    // and passes the argument on unchanged.
    const std::optional<SettingProfileDetailMenu> editorPage = page ? profileEditorPage(*page) : std::nullopt;
    if (!editorPage) {
        appState.setSettingMenu(page);
        return;
    }
    appState.setSettingMenu(PreferenceMenu::Profile);
    // The sheet receives its own shared Profile object, built from the default profile at the
    // moment of the click.
    const auto profile = std::make_shared<const Profile>(settingModelContainer.defaultProfile());
    appState.navigateToSheet(SheetType::profileDetail(profile, editorPage));
}

} // namespace kairu
