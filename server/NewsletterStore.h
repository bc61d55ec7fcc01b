#pragma once

#include "server/ApiError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <tl/expected.hpp>

namespace kairu::server {

class ServerDatabase;

// The newsletters of the operator's choice, each with a per-account subscription token and switch.
class NewsletterStore
{
public:
    NewsletterStore(ServerDatabase& database, QStringList variants);

    // Every configured variant, in the configured order: {"variant", "token", "subscribed"}.
    tl::expected<QJsonArray, ApiError> newsletters(const QString& accountId);
    // 404 unless `token` is one of the account's current newsletters.
    tl::expected<QJsonObject, ApiError> setSubscribed(const QString& accountId, const QString& token,
                                                      bool subscribed);

private:
    ServerDatabase& m_database;
    QStringList m_variants;
};

} // namespace kairu::server
