#pragma once

#include "app/model/diff/DiffHasChanged.h"
#include "app/settings/types/UserSettingFields.h"
#include "platform/codable/Json.h"

#include <tuple>

namespace kairu {

struct UserSettingOptional;

// The complete record of the synced settings. The app holds full records only as the built-in defaults;
// everything else is an overlay (`UserSettingOptional`). Build with designated initialisers to state only the
// fields that differ from the built-in values: `UserSetting{.sessionDuration = 50}`.
struct UserSetting
{
#define KAIRU_X(name, key, type, fallback) type name = fallback;
    KAIRU_USER_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X

    static constexpr bool isDiffable = true;
    static constexpr auto jsonFields()
    {
        return std::tuple{
#define KAIRU_X(name, key, type, fallback)                                                                   \
    ::kairu::field(key, &UserSetting::name, ::kairu::FieldRule::required, #name),
            KAIRU_USER_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X
        };
    }

    // An overlay with every field set to this record's value.
    UserSettingOptional toOptional() const;
    // Compares `other` with this record field by field; an unset field of `other` counts as a difference.
    DiffHasChanged<UserSettingOptional> diff(const UserSettingOptional& other) const;
};

// The built-in settings, made once.
const UserSetting& userDefaultSetting();

} // namespace kairu
