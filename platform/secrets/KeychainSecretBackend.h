#pragma once

#include "platform/secrets/SecretBackend.h"

namespace kairu {

// The desktop's secret service (Secret Service over D-Bus, or KWallet) through QtKeychain, one entry per key
// under `service`. QtKeychain's plain-text fallback stays off.
class KeychainSecretBackend final : public SecretBackend
{
public:
    explicit KeychainSecretBackend(QString service) : m_service(std::move(service)) {}

    // Waits for the answers in a local event loop: it runs once, at start, before anything else is scheduled.
    tl::expected<QHash<QString, QString>, QString> readAll(const QStringList& keys) override;
    void write(const QString& key, const QString& value, WriteDone done) override;
    QString name() const override { return QStringLiteral("the secret service"); }

    // Whether a secret service is registered on the session bus (tests skip the keychain path without one).
    static bool serviceAvailable();

private:
    QString m_service;
};

} // namespace kairu
