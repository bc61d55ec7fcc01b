#include "server/Outbox.h"

#include "platform/codable/IsoDate.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kairu::server {

tl::expected<void, QString> Outbox::deliver(const QString& to, const QString& code, const QDateTime& sentAt,
                                            const QDateTime& expiresAt) const
{
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, ownerOnly))
        return tl::unexpected(QStringLiteral("cannot open the outbox: %1").arg(file.errorString()));
    // Also when the file was made by hand with a wider mode.
    if (!file.setPermissions(ownerOnly))
        return tl::unexpected(QStringLiteral("cannot restrict the outbox: %1").arg(file.errorString()));
    const QJsonObject letter{{QStringLiteral("to"), to},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("sent_at"), json::encodeDate(sentAt)},
                             {QStringLiteral("expires_at"), json::encodeDate(expiresAt)}};
    const QByteArray line = QJsonDocument(letter).toJson(QJsonDocument::Compact) + '\n';
    if (file.write(line) != line.size() || !file.flush())
        return tl::unexpected(QStringLiteral("cannot write the outbox: %1").arg(file.errorString()));
    return {};
}

} // namespace kairu::server
