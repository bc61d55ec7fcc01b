/*
 * Converts the full settings record to an overlay and compares it with one through the shared
 * overlay helpers.
 */
#include "app/settings/types/UserSetting.h"

#include "app/model/record/Overlay.h"
#include "app/settings/types/UserSettingOptional.h"

namespace kairu {

UserSettingOptional UserSetting::toOptional() const
{
    return overlay::copyFields<UserSetting, UserSettingOptional>(*this);
}

DiffHasChanged<UserSettingOptional> UserSetting::diff(const UserSettingOptional& other) const
{
    return overlay::diff(*this, other);
}

const UserSetting& userDefaultSetting()
{
    // Built on the first call; the reference stays valid until static objects are destroyed.
    static const UserSetting setting;
    return setting;
}

} // namespace kairu
