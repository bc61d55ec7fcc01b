#pragma once

#include "server/ApiError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <tl/expected.hpp>

namespace kairu::server {

class ServerDatabase;

// The tokens through which a push service would reach an account's devices: push tokens with their device
// name and switch, and the two kinds of live-activity token. Each belongs to one account only.
class DeviceTokenStore
{
public:
    enum class LiveActivity { update, start };

    explicit DeviceTokenStore(ServerDatabase& database) : m_database(database) {}

    // Registering a known token again renames it and keeps its switch.
    tl::expected<QJsonObject, ApiError> registerPushToken(const QString& accountId, const QString& token,
                                                          const QString& deviceName);
    tl::expected<QJsonArray, ApiError> pushTokens(const QString& accountId) const;
    // 404 when the account has no such token.
    tl::expected<QJsonObject, ApiError> setPushTokenEnabled(const QString& accountId, const QString& token,
                                                            bool enabled);
    tl::expected<void, ApiError> registerLiveActivityToken(const QString& accountId, LiveActivity kind,
                                                           const QString& token);
    // Deleting a token that is not there succeeds: the app also deletes its empty first token.
    tl::expected<void, ApiError> deleteLiveActivityToken(const QString& accountId, LiveActivity kind,
                                                         const QString& token);

private:
    tl::expected<QJsonObject, ApiError> pushToken(const QString& accountId, const QString& token) const;

    ServerDatabase& m_database;
};

} // namespace kairu::server
