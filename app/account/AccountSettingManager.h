#pragma once

#include "app/account/AccountSetting.h"

#include <QObject>
#include <memory>

namespace kairu {

// The holder of the current account setting, GUI thread only. It keeps and stores the record; changes made
// by the user go through the event log first, whose commit hands the result to `save`.
class AccountSettingManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(kairu::AccountSetting accountSetting READ accountSetting WRITE setAccountSetting NOTIFY
                   accountSettingChanged)

public:
    // Starts from the repository's current value.
    explicit AccountSettingManager(std::shared_ptr<Repository<AccountSetting>> repo,
                                   QObject* parent = nullptr);

    const AccountSetting& accountSetting() const { return m_accountSetting; }
    // Announced on every assignment, equal or not; not stored.
    void setAccountSetting(const AccountSetting& accountSetting);

    // One field of the current record: `get(&AccountSetting::profession)`.
    template <typename T> T get(T AccountSetting::*keyPath) const { return m_accountSetting.*keyPath; }

    // Announces the record, then stores it; a failing store is logged and the record is kept in memory.
    // Writes no event: called directly it changes this device only.
    void save(const AccountSetting& accountSetting);

Q_SIGNALS:
    void accountSettingChanged(const kairu::AccountSetting& accountSetting);

private:
    std::shared_ptr<Repository<AccountSetting>> m_repo;
    AccountSetting m_accountSetting;
};

} // namespace kairu
