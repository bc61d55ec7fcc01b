/*
 * Lists the pages of the profile editor for each platform and gives them their label keys.
 * `allCases()` is the one list written out by hand; the two platform lists are what remains of it
 * once certain pages are taken out, so a page added there shows up in both unless an exclusion
 * names it.
 */
#include "app/preferences/types/SettingProfileDetailMenu.h"

namespace kairu {

namespace {

QList<SettingProfileDetailMenu> allCasesWithout(std::initializer_list<SettingProfileDetailMenu> left)
{
    QList<SettingProfileDetailMenu> menus;
    // Walking the full list, not `left`, keeps the declaration order.
    for (SettingProfileDetailMenu menu : SettingProfileDetailMenus::allCases()) {
        if (std::find(left.begin(), left.end(), menu) == left.end())
            menus.append(menu);
    }
    return menus;
}

} // namespace

QString description(SettingProfileDetailMenu menu)
{
    switch (menu) {
    case SettingProfileDetailMenu::General:
        return QStringLiteral("$general");
    case SettingProfileDetailMenu::Session:
        return QStringLiteral("$session");
    case SettingProfileDetailMenu::Notification:
        return QStringLiteral("$notification");
    case SettingProfileDetailMenu::WebBlocker:
        return QStringLiteral("$website_blocker");
    case SettingProfileDetailMenu::AppBlocker:
    case SettingProfileDetailMenu::iOSDistractionBlocker:
        return QStringLiteral("$app_blocker");
    }
    return {};
}

QString id(SettingProfileDetailMenu menu)
{
    // Unique within `macMenus()` and within `iOSMenus()`, as each leaves out one of the two pages
    // that share "$app_blocker".
    return description(menu);
}

const QList<SettingProfileDetailMenu>& SettingProfileDetailMenus::allCases()
{
    static const QList<SettingProfileDetailMenu> cases{
        SettingProfileDetailMenu::General,      SettingProfileDetailMenu::Session,
        SettingProfileDetailMenu::Notification, SettingProfileDetailMenu::WebBlocker,
        SettingProfileDetailMenu::AppBlocker,   SettingProfileDetailMenu::iOSDistractionBlocker};
    return cases;
}

const QList<SettingProfileDetailMenu>& SettingProfileDetailMenus::macMenus()
{
    static const QList<SettingProfileDetailMenu> menus =
        allCasesWithout({SettingProfileDetailMenu::iOSDistractionBlocker});
    return menus;
}

const QList<SettingProfileDetailMenu>& SettingProfileDetailMenus::iOSMenus()
{
    // Four of the six pages remain: General, Session, Notification and iOSDistractionBlocker.
    static const QList<SettingProfileDetailMenu> menus =
        allCasesWithout({SettingProfileDetailMenu::WebBlocker, SettingProfileDetailMenu::AppBlocker});
    return menus;
}

} // namespace kairu
