#pragma once

#include "server/ApiError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <chrono>
#include <tl/expected.hpp>

namespace kairu {
class Clock;
}

namespace kairu::server {

class ServerDatabase;
struct ServerSettings;

// The Slack teams connected to each account. Slack itself is never called: the registration page hands the
// browser a one-use code, and redeeming it with an account's token adds a made-up team to that account.
class SlackStore
{
public:
    SlackStore(ServerDatabase& database, const Clock& clock, const ServerSettings& settings);

    // Where the registration page sends the browser: "<scheme>://slack/auth?code=" and a new code, usable
    // once within the settings' code lifetime.
    tl::expected<QString, ApiError> issueCallback();
    // Uses up the code and adds "Stand-in team N" (enabled) to the account; 400 for a code that is
    // unknown, used or expired.
    tl::expected<QJsonObject, ApiError> redeemCode(const QString& accountId, const QString& code);
    // {"is_enabled", "team_id", "team_name"} per team, oldest first.
    tl::expected<QJsonArray, ApiError> teams(const QString& accountId);
    // 404 unless the team is the account's.
    tl::expected<QJsonObject, ApiError> setEnabled(const QString& accountId, const QString& teamId,
                                                   bool enabled);
    tl::expected<void, ApiError> remove(const QString& accountId, const QString& teamId);

private:
    qint64 now() const;

    ServerDatabase& m_database;
    const Clock& m_clock;
    const ServerSettings& m_settings;
};

} // namespace kairu::server
