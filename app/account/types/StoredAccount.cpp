/*
 * Keeps one secret store for the process and the two token repositories built over it, behind one
 * mutex. The getters go through sharedMember, which puts an in-memory store in place on first use,
 * while setAccountSecretStore replaces the store and both repositories together. A repository
 * handed out earlier keeps the store it was built on, so the store has to be set before readers
 * fetch and hold one.
 */
#include "app/account/types/StoredAccount.h"

#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/secrets/SecretStore.h"

#include <QMutex>

namespace kairu {

namespace {

struct AccountSecrets
{
    QMutex mutex;
    std::shared_ptr<SecretStore> store;
    std::shared_ptr<Repository<QString>> accessToken;
    std::shared_ptr<Repository<QString>> refreshToken;

    // Call with the mutex held. The store is assigned first because both repositories copy that
    // pointer.
    void point(std::shared_ptr<SecretStore> to)
    {
        store = std::move(to);
        accessToken = std::make_shared<SecretTokenRepository>(store, accessTokenKey);
        refreshToken = std::make_shared<SecretTokenRepository>(store, refreshTokenKey);
    }
};

AccountSecrets& accountSecrets()
{
    static AccountSecrets secrets;
    return secrets;
}

// The plain auto return copies the shared pointer while the lock is still held, so a later
// replacement cannot destroy what the caller received.
template <typename Member> auto sharedMember(Member member)
{
    AccountSecrets& secrets = accountSecrets();
    QMutexLocker locker(&secrets.mutex);
    if (!secrets.store)
        secrets.point(SecretStore::inMemory());
    return secrets.*member;
}

} // namespace

QString SecretTokenRepository::get() const
{
    return m_store->value(m_key);
}

SaveResult SecretTokenRepository::save(const QString& value)
{
    m_store->setValue(m_key, value);
    return {};
}

std::shared_ptr<SecretStore> accountSecretStore()
{
    return sharedMember(&AccountSecrets::store);
}

void setAccountSecretStore(std::shared_ptr<SecretStore> store)
{
    AccountSecrets& secrets = accountSecrets();
    QMutexLocker locker(&secrets.mutex);
    secrets.point(std::move(store));
}

std::shared_ptr<Repository<QString>> accessTokenRepository()
{
    return sharedMember(&AccountSecrets::accessToken);
}

std::shared_ptr<Repository<QString>> refreshTokenRepository()
{
    return sharedMember(&AccountSecrets::refreshToken);
}

std::shared_ptr<Repository<User>> defaultsUserRepository(std::shared_ptr<UserDefaults> defaults)
{
    return std::make_shared<UserDefaultsRepository<User>>(defaultsUserKey, User::emptyUser(),
                                                          std::move(defaults));
}

} // namespace kairu
