#pragma once

#include "app/model/diff/DiffHasChanged.h"
#include "app/model/record/RecordFields.h"
#include "app/settings/types/UserSettingFields.h"
#include "platform/codable/Json.h"

#include <optional>
#include <tuple>

namespace kairu {

struct UserSettingOptional;

// One synced setting, named by the overlay field that holds it: `&UserSettingOptional::sessionDuration`.
template <typename T> using UserSettingKeyPath = std::optional<T> UserSettingOptional::*;

// The synced settings as a partial overlay: an unset field takes no position and whoever reads it falls back
// to another source (the default profile, then the built-in values).
struct UserSettingOptional
{
#define KAIRU_X(name, key, type, fallback) std::optional<type> name{};
    KAIRU_USER_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X

    static constexpr bool isDiffable = true;
    static constexpr auto jsonFields()
    {
        return std::tuple{
#define KAIRU_X(name, key, type, fallback)                                                                   \
    ::kairu::field(key, &UserSettingOptional::name, ::kairu::FieldRule::required, #name),
            KAIRU_USER_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X
        };
    }

    // This overlay's value at `keyPath`, else the built-in one.
    template <typename T> T fallbackToSystemDefaultValueIfNotExist(UserSettingKeyPath<T> keyPath) const;

    // Compares `other` with this overlay field by field.
    DiffHasChanged<UserSettingOptional> diff(const UserSettingOptional& other) const;

    // Set fields compare by value (texts canonically); an unset field equals only an unset one.
    KAIRU_RECORD_EQUALITY(UserSettingOptional)
};

// The built-in settings with every field set, made once.
const UserSettingOptional& userDefaultSettingOptional();

// The field name of a key path ("sessionDuration"), for logs and test doubles; empty for a null path.
template <typename T> QString fieldName(UserSettingKeyPath<T> keyPath);

template <typename T>
T UserSettingOptional::fallbackToSystemDefaultValueIfNotExist(UserSettingKeyPath<T> keyPath) const
{
    if (const std::optional<T>& value = this->*keyPath)
        return *value;
    return *(userDefaultSettingOptional().*keyPath);
}

template <typename T> QString fieldName(UserSettingKeyPath<T> keyPath)
{
#define KAIRU_X(name, key, type, fallback)                                                                   \
    if constexpr (std::is_same_v<T, type>) {                                                                 \
        if (keyPath == &UserSettingOptional::name)                                                           \
            return QStringLiteral(#name);                                                                    \
    }
    KAIRU_USER_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X
    return {};
}

} // namespace kairu
