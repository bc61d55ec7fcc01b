/*
 * Holds one profile and sends each change through `edit()`, so that a setter can't forget the
 * signal.
 */
#include "app/preferences/WorkingProfile.h"

namespace kairu {

WorkingProfile::WorkingProfile(Profile profile, QObject* parent)
    : QObject(parent), m_profile(std::move(profile))
{
}

void WorkingProfile::edit(const std::function<void(Profile&)>& edit)
{
    // Calls the parameter, which hides the method here; emitting afterwards lets listeners read
    // the new profile.
    edit(m_profile);
    Q_EMIT changed();
}

void WorkingProfile::setName(const QString& name)
{
    edit([&](Profile& profile) { profile.name = name; });
}

void WorkingProfile::setSetting(const UserSettingOptional& setting)
{
    edit([&](Profile& profile) { profile.setting = setting; });
}

} // namespace kairu
