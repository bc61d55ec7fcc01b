#pragma once

#include "platform/codable/Json.h"

#include <QString>

namespace kairu {

// One Slack team connected to the user's account; the server mutes the enabled ones during sessions. Read
// from {"is_enabled", "team_id", "team_name"}, all three required; other keys are ignored.
struct SlackSchema
{
    bool isEnabled = false;
    QString teamId;
    QString teamName;

    // Lists of teams are keyed by the Slack team: two records of one team may still differ.
    const QString& id() const { return teamId; }

    static constexpr auto jsonFields()
    {
        return std::tuple{field("isEnabled", &SlackSchema::isEnabled), field("teamId", &SlackSchema::teamId),
                          field("teamName", &SlackSchema::teamName)};
    }
    friend bool operator==(const SlackSchema&, const SlackSchema&) = default;
};

} // namespace kairu
