#pragma once

#include "platform/secrets/FileSecretBackend.h"
#include "platform/secrets/SecretBackend.h"

#include <QHash>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <memory>

namespace kairu {

// A few secrets (the account's tokens) kept in memory for synchronous reads from any thread, and in a secret
// backend between runs. The memory copy is filled once, when the store is opened. When the secret service
// does not answer, at opening or on a later write, the secrets move to a private file and one warning says
// so. Once the service answers again at an opening, what the file holds moves into it, and the file is
// deleted when the service has taken every value; nothing secret is ever logged.
class SecretStore
{
public:
    // Opens `keys` from `primary`; when it does not answer, from `fallback`.
    SecretStore(std::unique_ptr<SecretBackend> primary, std::unique_ptr<FileSecretBackend> fallback,
                const QStringList& keys);
    // A store that keeps nothing between runs (tests, and programs that must not touch the user's secrets).
    static std::shared_ptr<SecretStore> inMemory();
    // The user's secrets: the desktop's secret service under `service`, else the file `fallbackFile`.
    static std::shared_ptr<SecretStore> openDefault(const QString& service, const QString& fallbackFile,
                                                    const QStringList& keys);

    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;
    ~SecretStore();

    // The value in memory; empty text when none.
    QString value(const QString& key) const;
    // Replaces the value in memory at once and stores it in the backend (the secret service answers later).
    void setValue(const QString& key, const QString& value);
    // Where the secrets are kept now ("the secret service", a file path, or nothing when in memory only).
    QString backendName() const;
    bool usesFallback() const { return m_usingFallback; }

private:
    SecretStore() = default;
    void moveToFallback(const QString& reason);
    void moveFallbackIn(const QStringList& keys);
    void dropFallback();

    mutable QReadWriteLock m_lock;
    QHash<QString, QString> m_values;
    std::unique_ptr<SecretBackend> m_primary;
    std::unique_ptr<FileSecretBackend> m_fallback;
    bool m_usingFallback = false;
    // Guards the asynchronous write callbacks of a store that is gone.
    std::shared_ptr<SecretStore*> m_self = std::make_shared<SecretStore*>(this);
};

} // namespace kairu
