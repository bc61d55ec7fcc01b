/*
 * Works out the page that a step through the sidebar's order leads to and hands it to the app
 * state, and picks a page's framing and the footer name from plain inputs; nothing is kept here.
 */
#include "app/preferences/SettingScreenRules.h"

#include "app/preferences/types/PreferencesToMap.h"
#include "app/settings/appstate/AppState.h"

namespace kairu {

std::optional<PreferenceMenu> nextSettingMenu(const QList<PreferenceMenu>& order,
                                              const std::optional<PreferenceMenu>& active, bool down)
{
    if (order.isEmpty() || !active)
        return std::nullopt;
    const qsizetype at = order.indexOf(*active);
    if (at < 0)
        return std::nullopt;
    const qsizetype count = order.size();
    // Adding `count` before taking 1 away keeps the index from going below zero: in a list of 5,
    // up from 0 gives (0 + 5 - 1) % 5 = 4.
    return order.at(down ? (at + 1) % count : (at + count - 1) % count);
}

void navigateToNextMenu(AppState& appState, bool down)
{
    if (const std::optional<PreferenceMenu> next =
            nextSettingMenu(flatSettingMenu(), appState.settingMenu(), down))
        appState.navigateToSettingMenu(next);
}

bool settingPageIsFramed(const std::optional<PreferenceMenu>& page)
{
    // An empty optional compares unequal to both pages, so no page counts as framed.
    return page != PreferenceMenu::WindowTracker && page != PreferenceMenu::Profile;
}

QString settingFooterName(AppConstant::Variant source)
{
    switch (source) {
    case AppConstant::Variant::AppStore:
        return QStringLiteral("Kairu");
    case AppConstant::Variant::Direct:
        return QStringLiteral("Kairu Direct");
    case AppConstant::Variant::Unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

} // namespace kairu
