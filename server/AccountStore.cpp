/*
 * Keeps accounts, login codes and device tokens in the server's database. requestCode() finds or
 * creates the account, stores a salted hash of a new code and hands the code to the outbox;
 * signIn() exchanges that code for an access and a refresh token on a new device row.
 * authenticate() then resolves access tokens, and refreshAccessToken() replaces them. Codes and
 * tokens are stored as hashes, and times are whole seconds since the epoch. Steps that belong
 * together run inside one database transaction, and errors travel back as ApiError values.
 */
#include "server/AccountStore.h"

#include "platform/time/Clock.h"
#include "server/Outbox.h"
#include "server/Secrets.h"
#include "server/ServerDatabase.h"
#include "server/ServerLog.h"
#include "server/ServerSettings.h"

#include <QUuid>

namespace kairu::server {
namespace {

constexpr int maxEmailLength = 254;

// Unknown, expired and mismatched codes share this answer, so the reply does not tell which check
// failed.
ApiError wrongCode()
{
    return ApiError::badRequest(QStringLiteral("This code is wrong or has expired"),
                                QStringLiteral("Ask for a new code"));
}

QDateTime fromSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

// A plausibility test, not a full address grammar: exactly one @ with something on both sides.
// "a@b" passes, while "@b", "a@" and "a@b@c" fail.
bool isPlausibleEmail(const QString& email)
{
    const qsizetype at = email.indexOf(u'@');
    if (email.size() > maxEmailLength || at <= 0 || at != email.lastIndexOf(u'@') || at == email.size() - 1)
        return false;
    // Format characters include invisible ones such as the zero-width space, which would make two
    // different addresses look the same.
    return std::none_of(email.begin(), email.end(), [](QChar c) {
        return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
}

AccountStore::AccountStore(ServerDatabase& database, const Clock& clock, const ServerSettings& settings,
                           const Outbox& outbox)
    : m_database(database), m_clock(clock), m_settings(settings), m_outbox(outbox)
{
}

qint64 AccountStore::now() const
{
    return m_clock.now().toSecsSinceEpoch();
}

tl::expected<QString, ApiError> AccountStore::accountForEmail(const QString& email, qint64 now)
{
    const QString key = email.toLower();
    auto found = m_database.run(QStringLiteral("SELECT id FROM accounts WHERE email_key = ?"), {key});
    if (!found)
        return tl::unexpected(found.error());
    if (found->next())
        return found->value(0).toString();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    auto made = m_database.run(
        QStringLiteral("INSERT INTO accounts(id, email, email_key, created_at) VALUES(?, ?, ?, ?)"),
        {id, email, key, now});
    if (!made)
        return tl::unexpected(made.error());
    qCInfo(lcServer) << "new account" << id;
    return id;
}

tl::expected<void, ApiError> AccountStore::requestCode(const QString& email)
{
    if (!isPlausibleEmail(email))
        return tl::unexpected(ApiError::badRequest(QStringLiteral("email is not an e-mail address")));
    const qint64 sentAt = now();
    // With sentAt 1000 and a lifetime count of 600 the code expires at 1600. The checks use <=, so
    // at 1600 it is already expired.
    const qint64 expiresAt = sentAt + m_settings.codeLifetime.count();
    return m_database.transaction([&]() -> tl::expected<void, ApiError> {
        auto accountId = accountForEmail(email, sentAt);
        if (!accountId)
            return tl::unexpected(accountId.error());
        // Drops the account's earlier codes, so a new request replaces the pending one, and clears
        // expired codes of other accounts along the way. This also frees their selectors before
        // the draw below.
        if (auto cleared = m_database.run(
                QStringLiteral("DELETE FROM login_codes WHERE account_id = ? OR expires_at <= ?"),
                {*accountId, sentAt});
            !cleared)
            return tl::unexpected(cleared.error());
        // The selector is short, so two pending codes may share one; draw again then.
        QString code;
        // signIn() finds a code by its selector alone, so two pending codes must not share one.
        // After 16 taken draws the code is still empty and the request fails with an internal
        // error.
        for (int attempt = 0; attempt < 16 && code.isEmpty(); ++attempt) {
            const QString candidate = secrets::newLoginCode();
            auto taken = m_database.run(QStringLiteral("SELECT 1 FROM login_codes WHERE selector = ?"),
                                        {candidate.left(secrets::loginCodeSelectorLength)});
            if (!taken)
                return tl::unexpected(taken.error());
            if (!taken->next())
                code = candidate;
        }
        if (code.isEmpty())
            return tl::unexpected(ApiError::internal());
        // A fresh salt for each code, stored beside the hash because signIn() needs it to compute
        // the same hash again.
        const QByteArray salt = secrets::randomBytes(16);
        if (auto stored = m_database.run(QStringLiteral("INSERT INTO login_codes(selector, account_id, salt, "
                                                        "hash, expires_at) VALUES(?, ?, ?, ?, ?)"),
                                         {code.left(secrets::loginCodeSelectorLength), *accountId, salt,
                                          secrets::loginCodeHash(code, salt, m_settings.codeHashIterations),
                                          expiresAt});
            !stored)
            return tl::unexpected(stored.error());
        // Delivery comes last, after the code has been stored, and its failure is the result of
        // the transaction's function. The detail goes to the log; the caller gets a general
        // internal error.
        if (auto sent = m_outbox.deliver(email, code, fromSeconds(sentAt), fromSeconds(expiresAt)); !sent) {
            qCWarning(lcServer).noquote() << sent.error();
            return tl::unexpected(ApiError::internal());
        }
        return {};
    });
}

tl::expected<SignIn, ApiError> AccountStore::signIn(const QString& typedCode)
{
    // Normalised before the selector is cut off, so the lookup and the hash both work on the same
    // form of the code. An empty result is refused without touching the database.
    const QString code = secrets::normalizedLoginCode(typedCode);
    if (code.isEmpty())
        return tl::unexpected(wrongCode());
    const qint64 at = now();
    return m_database.transaction([&]() -> tl::expected<SignIn, ApiError> {
        const QString selector = code.left(secrets::loginCodeSelectorLength);
        auto found = m_database.run(
            QStringLiteral("SELECT account_id, salt, hash, expires_at FROM login_codes WHERE selector = ?"),
            {selector});
        if (!found)
            return tl::unexpected(found.error());
        // Expired rows may still be present, since requestCode() is what clears them, so the
        // expiry is checked here as well.
        if (!found->next() || found->value(3).toLongLong() <= at)
            return tl::unexpected(wrongCode());
        const QString accountId = found->value(0).toString();
        const QByteArray expected = found->value(2).toByteArray();
        // The selector merely finds the row; the hash is computed over the whole code with the
        // stored salt and the configured iteration count. Changing that count makes codes that are
        // still pending fail to match.
        if (!secrets::equalInConstantTime(
                secrets::loginCodeHash(code, found->value(1).toByteArray(), m_settings.codeHashIterations),
                expected))
            return tl::unexpected(wrongCode());
        // Ends the SELECT before the same table is written below; the values needed later have
        // been copied out by now.
        found->finish();

        auto account = this->account(accountId);
        // A server failure is passed on as it is, while a deleted or missing account reads as a
        // wrong code.
        if (!account)
            return tl::unexpected(account.error().status == 500 ? account.error() : wrongCode());
        // Deleting the code makes it good for one sign-in. The second statement clears devices of
        // all accounts whose refresh token has expired, as they can no longer renew their access.
        for (const auto& [sql, values] :
             {std::pair{QStringLiteral("DELETE FROM login_codes WHERE selector = ?"), QVariantList{selector}},
              std::pair{QStringLiteral("DELETE FROM devices WHERE refresh_expires_at <= ?"),
                        QVariantList{at}}}) {
            if (auto done = m_database.run(sql, values); !done)
                return tl::unexpected(done.error());
        }
        // The plain tokens exist in the returned value; the new row gets their hashes. An existing
        // device row is not reused, so signing in on a second device leaves the first one signed
        // in.
        SignIn signIn{*account, secrets::newToken(), secrets::newToken()};
        if (auto made = m_database.run(
                QStringLiteral("INSERT INTO devices(account_id, access_hash, access_expires_at, refresh_hash,"
                               " refresh_expires_at, created_at) VALUES(?, ?, ?, ?, ?, ?)"),
                {accountId, secrets::tokenHash(signIn.accessToken),
                 at + m_settings.accessTokenLifetime.count(), secrets::tokenHash(signIn.refreshToken),
                 at + m_settings.refreshTokenLifetime.count(), at});
            !made)
            return tl::unexpected(made.error());
        return signIn;
    });
}

// Issues a new access token for the device that owns the refresh token. The refresh token and its
// expiry stay as they are, so refreshing does not prolong the sign-in. The old access token stops
// working at once because its hash is overwritten.
tl::expected<QString, ApiError> AccountStore::refreshAccessToken(const QString& refreshToken)
{
    if (refreshToken.isEmpty())
        return tl::unexpected(ApiError::unauthorized(QStringLiteral("Unknown refresh token")));
    const qint64 at = now();
    return m_database.transaction([&]() -> tl::expected<QString, ApiError> {
        auto found =
            m_database.run(QStringLiteral("SELECT d.id, d.refresh_expires_at, a.deleted_at FROM devices d"
                                          " JOIN accounts a ON a.id = d.account_id WHERE d.refresh_hash = ?"),
                           {secrets::tokenHash(refreshToken)});
        if (!found)
            return tl::unexpected(found.error());
        if (!found->next())
            return tl::unexpected(ApiError::unauthorized(QStringLiteral("Unknown refresh token")));
        // Checked before the expiry, so a device of a deleted account hears about the deletion
        // even when its refresh token has run out.
        if (!found->value(2).isNull())
            return tl::unexpected(ApiError::accountDeleted());
        if (found->value(1).toLongLong() <= at)
            return tl::unexpected(ApiError::unauthorized(QStringLiteral("Refresh token expired")));
        const qint64 deviceId = found->value(0).toLongLong();
        found->finish();
        const QString accessToken = secrets::newToken();
        if (auto stored = m_database.run(
                QStringLiteral("UPDATE devices SET access_hash = ?, access_expires_at = ? WHERE id = ?"),
                {secrets::tokenHash(accessToken), at + m_settings.accessTokenLifetime.count(), deviceId});
            !stored)
            return tl::unexpected(stored.error());
        return accessToken;
    });
}

// Turns an access token into the account and device behind it by hashing the token and looking up
// the hash. An unknown token, a deleted account and an expired token give different errors; the
// last has its own so that a client can tell when to refresh. Reads one row and changes nothing.
tl::expected<Caller, ApiError> AccountStore::authenticate(const QString& accessToken) const
{
    if (accessToken.isEmpty())
        return tl::unexpected(ApiError::unauthorized());
    auto found = m_database.run(QStringLiteral("SELECT d.id, d.account_id, d.access_expires_at, a.deleted_at"
                                               " FROM devices d JOIN accounts a ON a.id = d.account_id"
                                               " WHERE d.access_hash = ?"),
                                {secrets::tokenHash(accessToken)});
    if (!found)
        return tl::unexpected(found.error());
    if (!found->next())
        return tl::unexpected(ApiError::unauthorized());
    if (!found->value(3).isNull())
        return tl::unexpected(ApiError::accountDeleted());
    if (found->value(2).toLongLong() <= now())
        return tl::unexpected(ApiError::tokenExpired());
    return Caller{found->value(1).toString(), found->value(0).toLongLong()};
}

tl::expected<Account, ApiError> AccountStore::account(const QString& accountId) const
{
    // The deletion mark is checked here too, because a deleted account keeps its row with the
    // address set to NULL.
    auto found = m_database.run(
        QStringLiteral("SELECT email, created_at, deleted_at FROM accounts WHERE id = ?"), {accountId});
    if (!found)
        return tl::unexpected(found.error());
    if (!found->next())
        return tl::unexpected(ApiError::unauthorized());
    if (!found->value(2).isNull())
        return tl::unexpected(ApiError::accountDeleted());
    return Account{accountId, found->value(0).toString(), fromSeconds(found->value(1).toLongLong())};
}

// Empties the account but keeps its row, marked with deleted_at. Clearing email_key releases the
// address, so a later requestCode() for it creates a new account with a new id.
tl::expected<void, ApiError> AccountStore::deleteAccount(const QString& accountId)
{
    const qint64 at = now();
    return m_database.transaction([&]() -> tl::expected<void, ApiError> {
        if (auto marked =
                m_database.run(QStringLiteral("UPDATE accounts SET email = NULL, email_key = NULL,"
                                              " deleted_at = ?, status_origin_id = NULL, status = NULL"
                                              " WHERE id = ?"),
                               {at, accountId});
            !marked)
            return tl::unexpected(marked.error());
        // The devices table is not in this list: its rows still link tokens to the marked account,
        // which is how authenticate() and refreshAccessToken() can answer that the account was
        // deleted instead of treating the token as unknown.
        for (const char* table : {"login_codes", "events", "legacy_events", "push_tokens",
                                  "live_activity_tokens", "newsletters", "slack_teams"}) {
            // The table names are ours; only the id is outside input.
            if (auto wiped = m_database.run(
                    QStringLiteral("DELETE FROM %1 WHERE account_id = ?").arg(QLatin1StringView(table)),
                    {accountId});
                !wiped)
                return tl::unexpected(wiped.error());
        }
        // Logs the id, as the address has just been removed from the row.
        qCInfo(lcServer) << "deleted account" << accountId;
        return {};
    });
}

} // namespace kairu::server
