#pragma once

#include "app/account/types/User.h"
#include "platform/defaults/Repository.h"

#include <QString>
#include <memory>

namespace kairu {

class SecretStore;
class UserDefaults;

// Names of the two tokens in the secret store.
inline const QString accessTokenKey = QStringLiteral("__KAIRU__accessToken");
inline const QString refreshTokenKey = QStringLiteral("__KAIRU__refreshToken");
// The standard-domain key of the signed-in user.
inline const QString defaultsUserKey = QStringLiteral("user");

// One token in a secret store. Reads come from the store's memory copy, so they are cheap and synchronous.
class SecretTokenRepository final : public Repository<QString>
{
public:
    SecretTokenRepository(std::shared_ptr<SecretStore> store, QString key)
        : m_store(std::move(store)), m_key(std::move(key))
    {
    }
    QString get() const override;
    SaveResult save(const QString& value) override;
    QString defaultValue() const override { return {}; }

private:
    std::shared_ptr<SecretStore> m_store;
    QString m_key;
};

// The secret store of this process's tokens. Until one is set, an in-memory store: a process that never
// signs in never asks the desktop's secret service. The program sets the user's store at start.
std::shared_ptr<SecretStore> accountSecretStore();
// Also points both token repositories at `store`.
void setAccountSecretStore(std::shared_ptr<SecretStore> store);

// The signed-in user's tokens, shared by every reader and writer in the process; empty text when none.
std::shared_ptr<Repository<QString>> accessTokenRepository();
std::shared_ptr<Repository<QString>> refreshTokenRepository();

// The signed-in user under "user" in `defaults` (the standard domain); `User::emptyUser()` when none.
std::shared_ptr<Repository<User>> defaultsUserRepository(std::shared_ptr<UserDefaults> defaults);

} // namespace kairu
