#pragma once

#include "server/ApiError.h"

#include <QByteArray>
#include <QString>
#include <tl/expected.hpp>

namespace kairu::server {

// The sync token a device stores and sends back: its position in its account's event list, sealed with a key
// of this server so that it can be neither altered nor used with another account. It names the key by a
// tag, so that a token of an earlier data set (its key went with the data) is told from a forged one. Opaque
// to the app.
class SyncTokenCodec
{
public:
    explicit SyncTokenCodec(QByteArray key);

    QString encode(const QString& accountId, qint64 position) const;
    // The position `token` carries; the empty text is the start, and so is a token made with another key (the
    // server's data was wiped since: the device starts over). A token of this key not made for `accountId`,
    // or altered, is refused.
    tl::expected<qint64, ApiError> position(const QString& token, const QString& accountId) const;

private:
    QByteArray seal(const QString& accountId, qint64 position) const;

    QByteArray m_key;
    QString m_keyTag;
};

} // namespace kairu::server
