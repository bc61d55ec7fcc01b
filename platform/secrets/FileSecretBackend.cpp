/*
 * Holds the file's string entries in m_values and rewrites the file from that map on each write.
 * readAll() therefore has to run before the first write(), or the new file would lack the entries
 * already stored.
 */
#include "platform/secrets/FileSecretBackend.h"

#include "platform/files/PrivateFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kairu {

tl::expected<QHash<QString, QString>, QString> FileSecretBackend::readAll(const QStringList& keys)
{
    m_values.clear();
    QFile file(m_path);
    // No file means nothing stored yet, which is not an error.
    if (!file.exists())
        return QHash<QString, QString>{};
    privatefile::restrictToOwner(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return tl::unexpected(QStringLiteral("cannot read the secrets file"));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // fromJson gives a null document for malformed text, so that case and a top-level array both
    // end here.
    if (!document.isObject()) {
        // Kept for a look by hand; the tokens in it are as good as lost, so the user signs in again.
        privatefile::moveAside(m_path);
        return QHash<QString, QString>{};
    }
    // Entries nobody asked for are kept in m_values as well, so that the next write() carries them
    // over.
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString())
            m_values.insert(it.key(), it.value().toString());
    QHash<QString, QString> wanted;
    for (const QString& key : keys)
        if (m_values.contains(key))
            wanted.insert(key, m_values.value(key));
    return wanted;
}

std::optional<QString> FileSecretBackend::remove()
{
    QFile file(m_path);
    if (file.exists() && !file.remove())
        return QStringLiteral("cannot delete the secrets file");
    // Cleared only once the file is gone; after a failed delete the map still matches it.
    m_values.clear();
    return std::nullopt;
}

void FileSecretBackend::write(const QString& key, const QString& value, WriteDone done)
{
    m_values.insert(key, value);
    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        object.insert(it.key(), it.value());
    const auto written = privatefile::write(m_path, QJsonDocument(object).toJson(QJsonDocument::Compact));
    // The callback runs before write() returns, so a caller must not hold a lock that it needs.
    done(written ? std::nullopt : std::optional<QString>(written.error()));
}

} // namespace kairu
