#pragma once

#include "app/account/AccountSettingFields.h"
#include "platform/codable/Json.h"
#include "platform/defaults/Repository.h"

#include <QMetaType>
#include <memory>
#include <tuple>

namespace kairu {

class UserDefaults;

// The user's profile as the app keeps it: the onboarding survey's answers, the profession and the age group.
// Empty lists and texts until answered. It changes through account-setting events of the event log, so a
// change made on one device reaches the others.
struct AccountSetting
{
#define KAIRU_X(name, type) type name{};
    KAIRU_ACCOUNT_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X

    static constexpr bool isDiffable = true;
    // A stored record that lacks a key (written by an older version, or edited by hand) reads with that field
    // empty rather than failing whole, so the other answers survive the next save.
    static constexpr auto jsonFields()
    {
        return std::tuple{
#define KAIRU_X(name, type) ::kairu::field(#name, &AccountSetting::name, ::kairu::FieldRule::keepDefault),
            KAIRU_ACCOUNT_SETTING_FIELDS(KAIRU_X)
#undef KAIRU_X
        };
    }
    friend bool operator==(const AccountSetting&, const AccountSetting&) = default;
};

// "accountSettings" of `userDefaults` (the standard domain when none is given), as JSON data; the empty
// setting when nothing readable is stored.
std::shared_ptr<Repository<AccountSetting>>
accountSettingRepository(std::shared_ptr<UserDefaults> userDefaults = nullptr);

} // namespace kairu

Q_DECLARE_METATYPE(kairu::AccountSetting)
