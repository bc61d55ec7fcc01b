/*
 * Binds the account setting's record type to the generic defaults repository, so loading and
 * saving need no code of their own here.
 */
#include "app/account/AccountSetting.h"

#include "platform/defaults/UserDefaultsRepository.h"

namespace kairu {

std::shared_ptr<Repository<AccountSetting>>
accountSettingRepository(std::shared_ptr<UserDefaults> userDefaults)
{
    return std::make_shared<UserDefaultsRepository<AccountSetting>>(
        QStringLiteral("accountSettings"), AccountSetting{},
        userDefaults ? std::move(userDefaults) : UserDefaults::standard());
}

} // namespace kairu
