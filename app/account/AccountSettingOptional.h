#pragma once

#include "app/account/AccountSettingFields.h"
#include "platform/codable/Json.h"

#include <optional>
#include <tuple>

namespace kairu {

// A partial account setting: a set field is to take its value, an unset one keeps the current value. Only
// set fields are written to JSON; a missing key reads as unset.
struct AccountSettingOptional
{
#define KAIRU_X(name, type) std::optional<type> name{};
    KAIRU_ACCOUNT_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X

    static constexpr bool isDiffable = true;
    static constexpr auto jsonFields()
    {
        return std::tuple{
#define KAIRU_X(name, type) ::kairu::field(#name, &AccountSettingOptional::name),
            KAIRU_ACCOUNT_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X
        };
    }
    friend bool operator==(const AccountSettingOptional&, const AccountSettingOptional&) = default;
};

} // namespace kairu
