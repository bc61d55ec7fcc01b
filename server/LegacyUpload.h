#pragma once

#include "server/ApiError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <tl/expected.hpp>

namespace kairu::server {

// The body of "/v0/sync": an array of old log entries, each exactly local_event_id, origin_event_id,
// object_id, type and payload, every one a string or null.
tl::expected<QList<QJsonObject>, ApiError> legacyEntriesFromBody(const QByteArray& body);

} // namespace kairu::server
