#pragma once

#include "app/settings/types/Profile.h"

#include <QObject>
#include <functional>

namespace kairu {

// The profile an editor sheet works on: a copy of the stored one that its pages change in place, one edit at
// a time, each edit told with one `changed`. Nothing here reaches the store.
class WorkingProfile : public QObject
{
    Q_OBJECT

public:
    explicit WorkingProfile(Profile profile, QObject* parent = nullptr);

    const Profile& profile() const { return m_profile; }
    // Applies `edit` to the profile and tells of it once.
    void edit(const std::function<void(Profile&)>& edit);

    // Taken as typed: no trimming, an empty or repeated name is the user's to keep.
    void setName(const QString& name);
    void setSetting(const UserSettingOptional& setting);

Q_SIGNALS:
    void changed();

private:
    Profile m_profile;
};

} // namespace kairu
