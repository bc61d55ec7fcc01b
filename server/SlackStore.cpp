/*
 * Keeps the one-use codes and the made-up Slack teams in the database. A code is issued as part of
 * a callback address while only its hash is stored; redeeming deletes that row and inserts a team
 * in the same transaction. Listing, switching and removing teams then match on the account as well
 * as the team, so one account cannot reach another's. Expiry is counted in whole seconds of the
 * injected clock.
 */
#include "server/SlackStore.h"

#include "platform/time/Clock.h"
#include "server/Secrets.h"
#include "server/ServerDatabase.h"
#include "server/ServerSettings.h"

namespace kairu::server {
namespace {

ApiError unknownTeam()
{
    return ApiError::notFound(QStringLiteral("No such Slack team"));
}

QJsonObject teamJson(bool enabled, const QString& teamId, const QString& teamName)
{
    return QJsonObject{{QStringLiteral("is_enabled"), enabled},
                       {QStringLiteral("team_id"), teamId},
                       {QStringLiteral("team_name"), teamName}};
}

} // namespace

// Keeps references only, so the database, clock and settings must outlive the store.
SlackStore::SlackStore(ServerDatabase& database, const Clock& clock, const ServerSettings& settings)
    : m_database(database), m_clock(clock), m_settings(settings)
{
}

qint64 SlackStore::now() const
{
    return m_clock.now().toSecsSinceEpoch();
}

// Stores a new code's hash and returns the address carrying the code itself. The address is built
// only after the commit, so a code that was not stored is never handed out.
tl::expected<QString, ApiError> SlackStore::issueCallback()
{
    const QString code = secrets::newToken();
    return m_database
        .transaction([&]() -> tl::expected<void, ApiError> {
            // Clears expired codes on each issue, which keeps abandoned ones from piling up
            // without a timer.
            if (auto swept =
                    m_database.run(QStringLiteral("DELETE FROM slack_codes WHERE expires_at <= ?"), {now()});
                !swept)
                return tl::unexpected(swept.error());
            // With a lifetime of 600, a code issued at second 1000 gets 1600: it still works at
            // 1599 and is refused at 1600.
            if (auto kept = m_database.run(
                    QStringLiteral("INSERT INTO slack_codes(code_hash, expires_at) VALUES(?, ?)"),
                    {secrets::tokenHash(code), now() + m_settings.slackCodeLifetime.count()});
                !kept)
                return tl::unexpected(kept.error());
            return {};
        })
        .map([&]() -> QString { return m_settings.slackCallbackScheme + u"://slack/auth?code=" + code; });
}

tl::expected<QJsonObject, ApiError> SlackStore::redeemCode(const QString& accountId, const QString& code)
{
    return m_database.transaction([&]() -> tl::expected<QJsonObject, ApiError> {
        // Deleting is the check itself: one affected row proves that the code existed and was
        // still valid, and the same step uses it up. If a later step fails, the rollback brings
        // the code back.
        auto used =
            m_database.run(QStringLiteral("DELETE FROM slack_codes WHERE code_hash = ? AND expires_at > ?"),
                           {secrets::tokenHash(code), now()});
        if (!used)
            return tl::unexpected(used.error());
        if (used->numRowsAffected() != 1)
            return tl::unexpected(
                ApiError::badRequest(QStringLiteral("This Slack code is unknown, used or expired")));
        used->finish();

        // The transaction took the write lock at its start, so no other writer can claim the same
        // number between this read and the insert.
        auto last = m_database.run(
            QStringLiteral("SELECT COALESCE(MAX(number), 0) FROM slack_teams WHERE account_id = ?"),
            {accountId});
        if (!last)
            return tl::unexpected(last.error());
        // The first team gets 0 + 1 = 1. Gaps are not filled: with teams 1 and 3 left the next is
        // 4, but after removing the highest its number is used again.
        const qint64 number = (last->next() ? last->value(0).toLongLong() : 0) + 1;
        last->finish();
        // Six random bytes give 12 hex digits, so an id has 13 characters. The column is unique
        // across accounts; a clash would fail the insert and roll everything back.
        const QString teamId = u'T' + QString::fromLatin1(secrets::randomBytes(6).toHex().toUpper());
        const QString teamName = QStringLiteral("Stand-in team %1").arg(number);
        if (auto added = m_database.run(QStringLiteral("INSERT INTO slack_teams(account_id, team_id, number,"
                                                       " team_name, is_enabled) VALUES(?, ?, ?, ?, 1)"),
                                        {accountId, teamId, number, teamName});
            !added)
            return tl::unexpected(added.error());
        return teamJson(true, teamId, teamName);
    });
}

// An account without teams gets an empty list, not an error.
tl::expected<QJsonArray, ApiError> SlackStore::teams(const QString& accountId)
{
    auto rows = m_database.run(QStringLiteral("SELECT is_enabled, team_id, team_name FROM slack_teams"
                                              " WHERE account_id = ? ORDER BY number"),
                               {accountId});
    if (!rows)
        return tl::unexpected(rows.error());
    QJsonArray list;
    while (rows->next())
        list.append(teamJson(rows->value(0).toBool(), rows->value(1).toString(), rows->value(2).toString()));
    return list;
}

// Reads the name first, both to learn whether the account has this team and to return the full
// team without a second query after the update.
tl::expected<QJsonObject, ApiError> SlackStore::setEnabled(const QString& accountId, const QString& teamId,
                                                           bool enabled)
{
    return m_database.transaction([&]() -> tl::expected<QJsonObject, ApiError> {
        auto found = m_database.run(
            QStringLiteral("SELECT team_name FROM slack_teams WHERE account_id = ? AND team_id = ?"),
            {accountId, teamId});
        if (!found)
            return tl::unexpected(found.error());
        if (!found->next())
            return tl::unexpected(unknownTeam());
        const QString teamName = found->value(0).toString();
        // Closes the read before the update runs on the same table.
        found->finish();
        if (auto changed = m_database.run(
                QStringLiteral("UPDATE slack_teams SET is_enabled = ? WHERE account_id = ? AND team_id = ?"),
                {enabled, accountId, teamId});
            !changed)
            return tl::unexpected(changed.error());
        return teamJson(enabled, teamId, teamName);
    });
}

// A single statement commits by itself, so no transaction is opened here.
tl::expected<void, ApiError> SlackStore::remove(const QString& accountId, const QString& teamId)
{
    auto removed = m_database.run(
        QStringLiteral("DELETE FROM slack_teams WHERE account_id = ? AND team_id = ?"), {accountId, teamId});
    if (!removed)
        return tl::unexpected(removed.error());
    // No row matched: the team is unknown, already removed or another account's, and the caller
    // gets the same 404 for each.
    if (removed->numRowsAffected() != 1)
        return tl::unexpected(unknownTeam());
    return {};
}

} // namespace kairu::server
