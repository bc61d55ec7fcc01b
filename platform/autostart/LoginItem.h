#pragma once

#include <QObject>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// Whether the app is started when the user logs in. `enabledChanged` also reports changes made outside the
// app (another settings tool editing the same entry).
class LoginItem : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isEnabled() const = 0;
    // On failure the state is what it was and the error says why, for the user.
    virtual tl::expected<void, QString> setEnabled(bool enabled) = 0;

Q_SIGNALS:
    void enabledChanged(bool enabled);
};

// For a build or a test without a desktop session: never enabled, and enabling is refused.
class NullLoginItem final : public LoginItem
{
    Q_OBJECT

public:
    using LoginItem::LoginItem;

    bool isEnabled() const override { return false; }
    tl::expected<void, QString> setEnabled(bool enabled) override;
};

} // namespace kairu
