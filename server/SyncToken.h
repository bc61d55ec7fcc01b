#pragma once

#include "server/ApiError.h"

#include <QByteArray>
#include <QString>
#include <tl/expected.hpp>

namespace kairu::server {

// The sync token a device stores and sends back: its position in its account's event list, sealed with a key
// of this server so that it can be neither altered nor used with another account. Opaque to the app.
class SyncTokenCodec
{
public:
    explicit SyncTokenCodec(QByteArray key) : m_key(std::move(key)) {}

    QString encode(const QString& accountId, qint64 position) const;
    // The position `token` carries; the empty text is the start. A token not made here for `accountId` is
    // refused.
    tl::expected<qint64, ApiError> position(const QString& token, const QString& accountId) const;

private:
    QByteArray seal(const QString& accountId, qint64 position) const;

    QByteArray m_key;
};

} // namespace kairu::server
