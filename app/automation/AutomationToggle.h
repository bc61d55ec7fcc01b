#pragma once

#include "app/automation/types/AppleScriptHook.h"

#include <QObject>
#include <QString>
#include <memory>

namespace kairu {

template <typename T> class Repository;
class UserDefaults;

// The user's on/off switch of each script hook and each shortcut hook, kept in the standard defaults. Read at
// construction only; every set writes its key, even unchanged, and a shortcut switch also records in the
// app-group suite whether any shortcut hook is on.
class AutomationToggle : public QObject
{
    Q_OBJECT

public:
    using Intent = AppleScriptHook::Intent;
    using Variant = AppleScriptHook::Variant;

    struct Switch
    {
        const char* property;
        Variant variant;
        Intent intent;
        const char* key;
    };
    // The eighteen switches: the nine script ones, then the nine shortcut ones, each in event order.
    static const QList<Switch>& switches();
    static const Switch& switchFor(Intent intent, Variant variant);

    AutomationToggle(std::shared_ptr<UserDefaults> defaults,
                     std::shared_ptr<Repository<bool>> hasShortcutEnabled, QObject* parent = nullptr);
    ~AutomationToggle() override;

    bool isOn(Intent intent, Variant variant) const;
    void set(Intent intent, Variant variant, bool on);

Q_SIGNALS:
    void switchChanged(kairu::AppleScriptHook::Intent intent, kairu::AppleScriptHook::Variant variant,
                       bool on);

private:
    static int indexOf(Intent intent, Variant variant);
    void setActivatedShortcutAppGroup();

    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<Repository<bool>> m_hasShortcutEnabled;
    QList<bool> m_values;
};

} // namespace kairu
