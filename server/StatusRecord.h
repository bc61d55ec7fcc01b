#pragma once

#include <QJsonObject>
#include <optional>

namespace kairu::server {

// The "status" of a sync reply: the payload of the account's newest status event with the event's type beside
// it. Every device decodes it before anything else of the reply, so only a payload that has the full shape of
// a running-session status may become it; any other status event is still kept and passed on as it came.
std::optional<QJsonObject> statusFromEvent(const QJsonObject& event);

// Before the account has any status event: a well-formed status without "actor_id", which devices skip.
QJsonObject placeholderStatus();

} // namespace kairu::server
