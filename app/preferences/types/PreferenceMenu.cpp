/*
 * Gives each settings page its title key, the list of all pages and a hash. The title can't tell
 * pages apart, since two pairs of them share one; the stored text can, and the hash is built on
 * it. The list is made on the first call and handed out by reference from then on.
 */
#include "app/preferences/types/PreferenceMenu.h"

namespace kairu {

QString displayedText(PreferenceMenu page)
{
    // There is no default case, so a compiler that checks enum switches can point out a page added
    // without a title.
    switch (page) {
    case PreferenceMenu::General:
        return QStringLiteral("$general");
    case PreferenceMenu::Session:
        return QStringLiteral("$session");
    case PreferenceMenu::SessionNotification:
    case PreferenceMenu::Notification:
        return QStringLiteral("$notification");
    case PreferenceMenu::BackgroundSound:
        return QStringLiteral("$background_sound");
    case PreferenceMenu::Calendar:
        return QStringLiteral("$calendar");
    case PreferenceMenu::LiveActivity:
        return QStringLiteral("$live_activity");
    case PreferenceMenu::MenubarAndDock:
        return QStringLiteral("$menubar_and_dock");
    case PreferenceMenu::Window:
        return QStringLiteral("$window");
    case PreferenceMenu::WebsiteBlocker:
        return QStringLiteral("$website_blocker");
    case PreferenceMenu::iOSDistractionBlocker:
    case PreferenceMenu::AppBlocker:
        return QStringLiteral("$app_blocker");
    case PreferenceMenu::SlackBlocker:
        return QStringLiteral("$slack_blocker");
    case PreferenceMenu::AppleShortcut:
        return QStringLiteral("$apple_shortcut");
    case PreferenceMenu::AppleScript:
        return QStringLiteral("$applescript");
    case PreferenceMenu::Display:
        return QStringLiteral("$display");
    case PreferenceMenu::Language:
        return QStringLiteral("$language");
    case PreferenceMenu::KeyboardShortcut:
        return QStringLiteral("$keyboard_shortcut");
    case PreferenceMenu::Support:
        return QStringLiteral("$support");
    case PreferenceMenu::DeveloperMode:
        return QStringLiteral("$developer_mode");
    case PreferenceMenu::WindowTracker:
        return QStringLiteral("$window_tracker");
    case PreferenceMenu::Profile:
        return QStringLiteral("$profile_settings");
    case PreferenceMenu::Account:
        return QStringLiteral("$account");
    }
    // Reached only by a value outside the enum, such as one cast from a bad number.
    return {};
}

const QList<PreferenceMenu>& PreferenceMenus::allCases()
{
    static const QList<PreferenceMenu> cases = enumAllCases<PreferenceMenu>();
    return cases;
}

size_t qHash(PreferenceMenu page, size_t seed)
{
    // Hashes the text with Qt's own string overload; the seed is passed on so that a container's
    // choice of it still counts.
    return ::qHash(toString(page), seed);
}

} // namespace kairu
