#include "server/NewsletterStore.h"

#include "server/Secrets.h"
#include "server/ServerDatabase.h"

namespace kairu::server {

NewsletterStore::NewsletterStore(ServerDatabase& database, QStringList variants)
    : m_database(database), m_variants(std::move(variants))
{
}

tl::expected<QJsonArray, ApiError> NewsletterStore::newsletters(const QString& accountId)
{
    return m_database.transaction([&]() -> tl::expected<QJsonArray, ApiError> {
        QJsonArray list;
        for (const QString& variant : m_variants) {
            // Tokens are made the first time an account sees a variant.
            if (auto made =
                    m_database.run(QStringLiteral("INSERT OR IGNORE INTO newsletters(account_id, variant,"
                                                  " token, subscribed) VALUES(?, ?, ?, 0)"),
                                   {accountId, variant, secrets::base64Url(secrets::randomBytes(16))});
                !made)
                return tl::unexpected(made.error());
            auto row = m_database.run(
                QStringLiteral(
                    "SELECT token, subscribed FROM newsletters WHERE account_id = ? AND variant = ?"),
                {accountId, variant});
            if (!row)
                return tl::unexpected(row.error());
            if (!row->next())
                return tl::unexpected(ApiError::internal());
            list.append(QJsonObject{{QStringLiteral("variant"), variant},
                                    {QStringLiteral("token"), row->value(0).toString()},
                                    {QStringLiteral("subscribed"), row->value(1).toBool()}});
        }
        return list;
    });
}

tl::expected<QJsonObject, ApiError> NewsletterStore::setSubscribed(const QString& accountId,
                                                                   const QString& token, bool subscribed)
{
    const ApiError unknown = ApiError::notFound(QStringLiteral("No such newsletter"));
    auto found =
        m_database.run(QStringLiteral("SELECT variant FROM newsletters WHERE account_id = ? AND token = ?"),
                       {accountId, token});
    if (!found)
        return tl::unexpected(found.error());
    if (!found->next() || !m_variants.contains(found->value(0).toString()))
        return tl::unexpected(unknown);
    const QString variant = found->value(0).toString();
    found->finish();
    if (auto changed =
            m_database.run(QStringLiteral("UPDATE newsletters SET subscribed = ? WHERE account_id = ?"
                                          " AND token = ?"),
                           {subscribed, accountId, token});
        !changed)
        return tl::unexpected(changed.error());
    return QJsonObject{{QStringLiteral("variant"), variant},
                       {QStringLiteral("token"), token},
                       {QStringLiteral("subscribed"), subscribed}};
}

} // namespace kairu::server
