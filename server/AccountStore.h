#pragma once

#include "server/ApiError.h"

#include <QDateTime>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {
class Clock;
}

namespace kairu::server {

class Outbox;
class ServerDatabase;
struct ServerSettings;

// Who sent a request: the account and the device, which is one sign-in (its own pair of tokens).
struct Caller
{
    QString accountId;
    qint64 deviceId = 0;
    friend bool operator==(const Caller&, const Caller&) = default;
};

struct Account
{
    QString id;
    QString email;
    QDateTime createdAt;
};

struct SignIn
{
    Account account;
    QString accessToken;
    QString refreshToken;
};

// Accounts, one-time codes and devices. Codes are kept only as salted PBKDF2 hashes and tokens only as
// SHA-256 hashes; they leave the server once, in the outbox or in the reply that issues them.
class AccountStore
{
public:
    AccountStore(ServerDatabase& database, const Clock& clock, const ServerSettings& settings,
                 const Outbox& outbox);

    // Makes the account on first use and mails a new code; the account's older codes stop working.
    tl::expected<void, ApiError> requestCode(const QString& email);
    // Uses up the code and signs a new device in. A code that is wrong, used or expired gives 400.
    tl::expected<SignIn, ApiError> signIn(const QString& typedCode);
    // A new access token for the device of `refreshToken`; its previous access token stops working.
    tl::expected<QString, ApiError> refreshAccessToken(const QString& refreshToken);
    // 401 for a missing or unknown token, 403 for an expired one, 410 once the account was deleted.
    tl::expected<Caller, ApiError> authenticate(const QString& accessToken) const;
    tl::expected<Account, ApiError> account(const QString& accountId) const;
    // Wipes everything the account had; its devices hear 410 from then on. The address is free again.
    tl::expected<void, ApiError> deleteAccount(const QString& accountId);

private:
    qint64 now() const;
    tl::expected<QString, ApiError> accountForEmail(const QString& email, qint64 now);

    ServerDatabase& m_database;
    const Clock& m_clock;
    const ServerSettings& m_settings;
    const Outbox& m_outbox;
};

// A syntax check only: one "@" between a non-empty local part and domain, no blanks or control characters.
bool isPlausibleEmail(const QString& email);

} // namespace kairu::server
