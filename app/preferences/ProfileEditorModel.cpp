#include "app/preferences/ProfileEditorModel.h"

namespace kairu {

ProfileEditorModel::ProfileEditorModel(const Profile& profile,
                                       std::optional<SettingProfileDetailMenu> initialMenu, QObject* parent)
    : QObject(parent), m_original(profile), m_working(profile),
      m_firstPage(initialPage(profile, initialMenu)), m_defaultSetting(userDefaultSettingOptional())
{
}

SettingProfileDetailMenu ProfileEditorModel::initialPage(const Profile& profile,
                                                         std::optional<SettingProfileDetailMenu> initialMenu)
{
    if (initialMenu)
        return *initialMenu;
    return profile.isDefault() ? SettingProfileDetailMenu::Session : SettingProfileDetailMenu::General;
}

QList<SettingProfileDetailMenu> ProfileEditorModel::menus() const
{
    QList<SettingProfileDetailMenu> menus = SettingProfileDetailMenus::macMenus();
    if (isDefault())
        menus.removeAll(SettingProfileDetailMenu::General);
    return menus;
}

void ProfileEditorModel::setDefaultSetting(const UserSettingOptional& setting)
{
    m_defaultSetting = setting;
}

ProfileDetailViewParams ProfileEditorModel::pageParams()
{
    WorkingProfile* working = &m_working;
    return {m_defaultSetting,
            m_original.setting,
            {[working] { return working->profile().setting; },
             [working](const UserSettingOptional& setting) { working->setSetting(setting); }},
            isDefault()};
}

bool ProfileEditorModel::hasChanges() const
{
    const Profile& now = m_working.profile();
    // The name compares as typed: a name changed only in its Unicode form is still a change.
    return now.id != m_original.id || now.name.compare(m_original.name, Qt::CaseSensitive) != 0 ||
           now.condition != m_original.condition || now.setting != m_original.setting;
}

} // namespace kairu
