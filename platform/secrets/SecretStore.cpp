/*
 * Serves secrets from a map in memory that is filled at construction, and passes each change on to
 * one of two backends. The primary is used while it works; a failed load or a failed write sets
 * m_usingFallback, and later writes go to the private file. Values found in that file while the
 * primary answers are moved into it, and the file is deleted once all are stored. Callbacks may
 * arrive after the store is gone, so they share m_self, whose target the destructor sets to null,
 * and check it before they touch the store.
 */
#include "platform/secrets/SecretStore.h"

#include "platform/secrets/FileSecretBackend.h"
#include "platform/secrets/KeychainSecretBackend.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSecrets, "kairu.secrets")

namespace kairu {

SecretStore::SecretStore(std::unique_ptr<SecretBackend> primary, std::unique_ptr<FileSecretBackend> fallback,
                         const QStringList& keys)
    : m_primary(std::move(primary)), m_fallback(std::move(fallback))
{
    auto loaded = m_primary->readAll(keys);
    if (loaded) {
        m_values = std::move(*loaded);
        moveFallbackIn(keys);
        return;
    }
    // Without a fallback the store still works, but from here on values live in memory only.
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
        // Released before the backend is called: its callback may run at once, and
        // moveToFallback() takes the same lock.
        QWriteLocker locker(&m_lock);
        m_values.insert(key, value);
    }
    SecretBackend* backend = m_usingFallback ? m_fallback.get() : m_primary.get();
    if (!backend)
        return;
    // Remembered now, as m_usingFallback may have changed by the time the answer comes.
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

void SecretStore::moveFallbackIn(const QStringList& keys)
{
    if (!m_fallback)
        return;
    auto fromFile = m_fallback->readAll(keys);
    if (!fromFile) {
        qCWarning(lcSecrets).noquote() << "Tokens kept in" << m_fallback->name()
                                       << "could not be read, and stay there:" << fromFile.error();
        return;
    }
    // A file that holds none of the keys is left where it is.
    if (fromFile->isEmpty())
        return;
    // Written while the service was away, so newer than what it holds.
    for (auto it = fromFile->cbegin(); it != fromFile->cend(); ++it)
        m_values.insert(it.key(), it.value());
    // The file goes once the service has stored every value; a refusal keeps it whole for the next start.
    struct Moving
    {
        qsizetype waiting = 0;
        bool refused = false;
    };
    // The count is complete before the first write, because a backend may answer inside write():
    // three values count down 2, 1, 0, and only the last answer can drop the file. Counting up
    // with each write would reach 0 after the first.
    auto moving = std::make_shared<Moving>(Moving{fromFile->size()});
    for (auto it = fromFile->cbegin(); it != fromFile->cend(); ++it)
        m_primary->write(it.key(), it.value(), [self = m_self, moving](std::optional<QString> error) {
            // Only the first refusal is logged; the others still count down below.
            if (error && !moving->refused) {
                moving->refused = true;
                qCWarning(lcSecrets).noquote()
                    << "The secret service did not take the tokens of the private file, which stays:"
                    << *error;
            }
            if (--moving->waiting == 0 && !moving->refused && *self)
                (*self)->dropFallback();
        });
}

void SecretStore::dropFallback()
{
    if (m_usingFallback)
        return; // the service failed meanwhile: the file is where the tokens live now
    if (const auto error = m_fallback->remove())
        qCWarning(lcSecrets).noquote() << "The private token file stays:" << *error;
}

QString SecretStore::backendName() const
{
    const SecretBackend* backend = m_usingFallback ? m_fallback.get() : m_primary.get();
    return backend ? backend->name() : QString();
}

void SecretStore::moveToFallback(const QString& reason)
{
    // Several pending writes can fail one after another. The first failure has already copied the
    // whole map, which setValue() fills before it writes, so the later ones have nothing to add.
    if (m_usingFallback)
        return;
    m_usingFallback = true;
    if (!m_fallback)
        return;
    qCWarning(lcSecrets).noquote() << "The secret store failed (" + reason +
                                          "); tokens are kept in a private file instead:"
                                   << m_fallback->name();
    // Copied so that the file is written without holding the lock. The value whose write just
    // failed is in the map too, and so reaches the file.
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
