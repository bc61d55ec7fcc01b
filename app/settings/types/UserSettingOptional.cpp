/*
 * Hands out a built-in overlay converted from the default settings on first use, and leaves
 * field-by-field comparison to the overlay helper.
 */
#include "app/settings/types/UserSettingOptional.h"

#include "app/model/record/Overlay.h"
#include "app/settings/types/UserSetting.h"

namespace kairu {

DiffHasChanged<UserSettingOptional> UserSettingOptional::diff(const UserSettingOptional& other) const
{
    return overlay::diff(*this, other);
}

const UserSettingOptional& userDefaultSettingOptional()
{
    // C++ initialises a function-local static once, even with concurrent first callers.
    static const UserSettingOptional setting = userDefaultSetting().toOptional();
    return setting;
}

} // namespace kairu
