#include "platform/secrets/SecretStore.h"

#include "platform/secrets/FileSecretBackend.h"
#include "platform/secrets/KeychainSecretBackend.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSecrets, "kairu.secrets")

namespace kairu {

SecretStore::SecretStore(std::unique_ptr<SecretBackend> primary, std::unique_ptr<SecretBackend> fallback,
                         const QStringList& keys)
    : m_primary(std::move(primary)), m_fallback(std::move(fallback))
{
    auto loaded = m_primary->readAll(keys);
    if (loaded) {
        m_values = std::move(*loaded);
        return;
    }
    m_usingFallback = true;
    if (m_fallback) {
        qCWarning(lcSecrets).noquote() << "The secret store did not answer (" + loaded.error() +
                                              "); tokens are kept in a private file instead:"
                                       << m_fallback->name();
        if (auto fromFile = m_fallback->readAll(keys))
            m_values = std::move(*fromFile);
        else
            qCWarning(lcSecrets).noquote() << "Stored tokens could not be read:" << fromFile.error();
    }
}

SecretStore::~SecretStore()
{
    *m_self = nullptr;
}

std::shared_ptr<SecretStore> SecretStore::inMemory()
{
    return std::shared_ptr<SecretStore>(new SecretStore());
}

std::shared_ptr<SecretStore> SecretStore::openDefault(const QString& service, const QString& fallbackFile,
                                                      const QStringList& keys)
{
    return std::make_shared<SecretStore>(std::make_unique<KeychainSecretBackend>(service),
                                         std::make_unique<FileSecretBackend>(fallbackFile), keys);
}

QString SecretStore::value(const QString& key) const
{
    QReadLocker locker(&m_lock);
    return m_values.value(key);
}

void SecretStore::setValue(const QString& key, const QString& value)
{
    {
        QWriteLocker locker(&m_lock);
        m_values.insert(key, value);
    }
    SecretBackend* backend = m_usingFallback ? m_fallback.get() : m_primary.get();
    if (!backend)
        return;
    const bool primary = !m_usingFallback;
    backend->write(key, value, [self = m_self, primary](std::optional<QString> error) {
        if (!error || !*self)
            return;
        if (primary)
            (*self)->moveToFallback(*error);
        else
            qCWarning(lcSecrets).noquote() << "A token could not be stored:" << *error;
    });
}

QString SecretStore::backendName() const
{
    const SecretBackend* backend = m_usingFallback ? m_fallback.get() : m_primary.get();
    return backend ? backend->name() : QString();
}

void SecretStore::moveToFallback(const QString& reason)
{
    if (m_usingFallback)
        return;
    m_usingFallback = true;
    if (!m_fallback)
        return;
    qCWarning(lcSecrets).noquote() << "The secret store failed (" + reason +
                                          "); tokens are kept in a private file instead:"
                                   << m_fallback->name();
    QHash<QString, QString> values;
    {
        QReadLocker locker(&m_lock);
        values = m_values;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_fallback->write(it.key(), it.value(), [](std::optional<QString> error) {
            if (error)
                qCWarning(lcSecrets).noquote() << "A token could not be stored:" << *error;
        });
}

} // namespace kairu
