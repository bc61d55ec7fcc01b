/*
 * Issues and checks sync tokens of the form "<position>.<key tag>.<seal>". encode and position
 * both compute the seal with the same helper, so a change to the sealed message makes tokens
 * already handed out fail.
 */
#include "server/SyncToken.h"

#include "server/Secrets.h"

#include <QMessageAuthenticationCode>

namespace kairu::server {

SyncTokenCodec::SyncTokenCodec(QByteArray key)
    : m_key(std::move(key)),
      m_keyTag(secrets::base64Url(
          QMessageAuthenticationCode::hash("sync-token-key-1", m_key, QCryptographicHash::Sha256).left(9)))
{
}

QByteArray SyncTokenCodec::seal(const QString& accountId, qint64 position) const
{
    const QByteArray message = "sync-token-1\n" + accountId.toUtf8() + '\n' + QByteArray::number(position);
    return QMessageAuthenticationCode::hash(message, m_key, QCryptographicHash::Sha256).left(16);
}

QString SyncTokenCodec::encode(const QString& accountId, qint64 position) const
{
    return QString::number(position) + u'.' + m_keyTag + u'.' + secrets::base64Url(seal(accountId, position));
}

tl::expected<qint64, ApiError> SyncTokenCodec::position(const QString& token, const QString& accountId) const
{
    if (token.isEmpty())
        return 0;
    const auto refused = tl::unexpected(
        ApiError::badRequest(QStringLiteral("sync_token was not issued to this account"),
                             QStringLiteral("Send back the sync_token of the last reply, or an empty one")));
    // "<position>.<key tag>.<seal>", or "<position>.<seal>" as tokens were made before they named their key.
    const QStringList parts = token.split(u'.');
    if (parts.size() != 2 && parts.size() != 3)
        return refused;
    bool ok = false;
    const qint64 position = parts[0].toLongLong(&ok);
    // Only the spelling encode writes is accepted: "007" parses as 7 but is refused.
    if (!ok || position < 0 || QString::number(position) != parts[0])
        return refused;
    // Must come before the seal check, which a token of another key would fail. Two-part tokens
    // carry no tag and go straight to that check.
    if (parts.size() == 3 && parts[1] != m_keyTag)
        return 0;
    const QString sealed = secrets::base64Url(seal(accountId, position));
    if (!secrets::equalInConstantTime(parts.last().toUtf8(), sealed.toUtf8()))
        return refused;
    return position;
}

} // namespace kairu::server
