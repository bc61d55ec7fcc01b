#include "server/SyncToken.h"

#include "server/Secrets.h"

#include <QMessageAuthenticationCode>

namespace kairu::server {

QByteArray SyncTokenCodec::seal(const QString& accountId, qint64 position) const
{
    const QByteArray message = "sync-token-1\n" + accountId.toUtf8() + '\n' + QByteArray::number(position);
    return QMessageAuthenticationCode::hash(message, m_key, QCryptographicHash::Sha256).left(16);
}

QString SyncTokenCodec::encode(const QString& accountId, qint64 position) const
{
    return QString::number(position) + u'.' + secrets::base64Url(seal(accountId, position));
}

tl::expected<qint64, ApiError> SyncTokenCodec::position(const QString& token, const QString& accountId) const
{
    if (token.isEmpty())
        return 0;
    const auto refused = tl::unexpected(
        ApiError::badRequest(QStringLiteral("sync_token was not issued to this account"),
                             QStringLiteral("Send back the sync_token of the last reply, or an empty one")));
    const qsizetype dot = token.indexOf(u'.');
    if (dot <= 0)
        return refused;
    bool ok = false;
    const qint64 position = token.left(dot).toLongLong(&ok);
    if (!ok || position < 0 || QString::number(position) != token.left(dot))
        return refused;
    if (!secrets::equalInConstantTime(token.toUtf8(), encode(accountId, position).toUtf8()))
        return refused;
    return position;
}

} // namespace kairu::server
