/*
 * Holds the account setting in memory, announces each assignment and writes it back on save.
 */
#include "app/account/AccountSettingManager.h"

#include <QLoggingCategory>

namespace kairu {

// The repository must not be null: it is asked for the first record at once.
AccountSettingManager::AccountSettingManager(std::shared_ptr<Repository<AccountSetting>> repo,
                                             QObject* parent)
    : QObject(parent), m_repo(std::move(repo)), m_accountSetting(m_repo->get())
{
}

void AccountSettingManager::setAccountSetting(const AccountSetting& accountSetting)
{
    m_accountSetting = accountSetting;
    Q_EMIT accountSettingChanged(m_accountSetting);
}

// Slots connected directly run before the store, so the repository still holds the old record for
// them.
void AccountSettingManager::save(const AccountSetting& accountSetting)
{
    setAccountSetting(accountSetting);
    if (auto saved = m_repo->save(m_accountSetting); !saved)
        qWarning().noquote() << "The account setting could not be stored:"
                             << saved.error().localizedDescription();
}

} // namespace kairu
