#pragma once

#include <QList>
#include <QString>

namespace kairu {

// The pages of the settings-profile editor.
enum class SettingProfileDetailMenu {
    General,
    Session,
    Notification,
    WebBlocker,
    AppBlocker,
    iOSDistractionBlocker
};

// The page's label key ("$session"). The two blocker pages of the two platforms share "$app_blocker".
QString description(SettingProfileDetailMenu menu);
// The text of the label key; no list below holds two pages with the same one.
QString id(SettingProfileDetailMenu menu);

namespace SettingProfileDetailMenus {
// Every page, in declaration order.
const QList<SettingProfileDetailMenu>& allCases();
// The pages the desktop editor offers: every page but the phone's distraction blocker.
const QList<SettingProfileDetailMenu>& macMenus();
// The pages the phone offers: no website or app blocker pages.
const QList<SettingProfileDetailMenu>& iOSMenus();
} // namespace SettingProfileDetailMenus

} // namespace kairu
