/*
 * Keeps device tokens in two tables, push_tokens and live_activity_tokens. Each statement is bound
 * to an account id, so a call touches rows of that account alone. Writes to push tokens finish by
 * reading the row back through pushToken(), which supplies the reply; live-activity writes report
 * just success or failure.
 */
#include "server/DeviceTokenStore.h"

#include "server/ServerDatabase.h"

namespace kairu::server {
namespace {

// The text goes into the kind column and is matched again on deletion, so changing a word would
// leave rows stored earlier out of reach.
QString kindText(DeviceTokenStore::LiveActivity kind)
{
    return kind == DeviceTokenStore::LiveActivity::update ? QStringLiteral("update")
                                                          : QStringLiteral("start");
}

// Reads columns by position: 0 is the token, 1 the device name, 2 the switch. Both SELECTs that
// feed it must keep that order, and next() must have returned true first.
QJsonObject pushTokenJson(const Rows& row)
{
    return QJsonObject{{QStringLiteral("device_name"), row.value(1).toString()},
                       {QStringLiteral("token"), row.value(0).toString()},
                       {QStringLiteral("enabled"), row.value(2).toBool()}};
}

} // namespace

tl::expected<QJsonObject, ApiError> DeviceTokenStore::pushToken(const QString& accountId,
                                                                const QString& token) const
{
    auto found = m_database.run(
        QStringLiteral(
            "SELECT token, device_name, enabled FROM push_tokens WHERE account_id = ? AND token = ?"),
        {accountId, token});
    if (!found)
        return tl::unexpected(found.error());
    if (!found->next())
        return tl::unexpected(ApiError::notFound(QStringLiteral("No such push token")));
    return pushTokenJson(*found);
}

tl::expected<QJsonObject, ApiError>
DeviceTokenStore::registerPushToken(const QString& accountId, const QString& token, const QString& deviceName)
{
    // The literal 1 applies to a new row only. On a conflict just device_name is overwritten, so a
    // token switched off before stays at 0.
    auto stored =
        m_database.run(QStringLiteral("INSERT INTO push_tokens(account_id, token, device_name, enabled)"
                                      " VALUES(?, ?, ?, 1) ON CONFLICT(account_id, token)"
                                      " DO UPDATE SET device_name = excluded.device_name"),
                       {accountId, token, deviceName});
    if (!stored)
        return tl::unexpected(stored.error());
    return pushToken(accountId, token);
}

tl::expected<QJsonArray, ApiError> DeviceTokenStore::pushTokens(const QString& accountId) const
{
    // Registering a token again updates its row in place, so with ORDER BY rowid a renamed token
    // keeps its position in the list.
    auto rows = m_database.run(
        QStringLiteral(
            "SELECT token, device_name, enabled FROM push_tokens WHERE account_id = ? ORDER BY rowid"),
        {accountId});
    if (!rows)
        return tl::unexpected(rows.error());
    QJsonArray tokens;
    while (rows->next())
        tokens.append(pushTokenJson(*rows));
    return tokens;
}

tl::expected<QJsonObject, ApiError> DeviceTokenStore::setPushTokenEnabled(const QString& accountId,
                                                                          const QString& token, bool enabled)
{
    // An UPDATE that matches no row is not an SQL error; the missing token shows up in the
    // read-back below, which gives the 404.
    auto changed = m_database.run(
        QStringLiteral("UPDATE push_tokens SET enabled = ? WHERE account_id = ? AND token = ?"),
        {enabled, accountId, token});
    if (!changed)
        return tl::unexpected(changed.error());
    return pushToken(accountId, token);
}

tl::expected<void, ApiError>
DeviceTokenStore::registerLiveActivityToken(const QString& accountId, LiveActivity kind, const QString& token)
{
    // OR IGNORE turns a repeat that breaks a uniqueness constraint into a success. The map() drops
    // the empty row set, leaving a result without a value.
    return m_database
        .run(QStringLiteral(
                 "INSERT OR IGNORE INTO live_activity_tokens(account_id, kind, token) VALUES(?, ?, ?)"),
             {accountId, kindText(kind), token})
        .map([](const Rows&) {});
}

tl::expected<void, ApiError>
DeviceTokenStore::deleteLiveActivityToken(const QString& accountId, LiveActivity kind, const QString& token)
{
    // The kind is part of the match, so the same token registered under the other kind stays.
    return m_database
        .run(QStringLiteral(
                 "DELETE FROM live_activity_tokens WHERE account_id = ? AND kind = ? AND token = ?"),
             {accountId, kindText(kind), token})
        .map([](const Rows&) {});
}

} // namespace kairu::server
