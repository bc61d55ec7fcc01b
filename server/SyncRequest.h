#pragma once

#include "server/ApiError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <tl/expected.hpp>

namespace kairu::server {

// A device's sync request, the same over "/v1/sync" and inside "V1/CLIENT_SYNC", checked strictly: the ten
// snake-case members with their JSON types, five members per event, event ids of the app's clock, own events
// only (local id equal to origin id), ascending local ids except that a final status event may be older.
// Events stay the JSON objects they came as: the server keeps them verbatim.
struct SyncRequest
{
    QString clientLastSyncId;
    QString syncToken;
    QList<QJsonObject> eventSources;
    QString currentDeviceToken;
    QString liveActivityUpdateToken;
    QString liveActivityStartToken;
    qint64 notifyInSecond = 0;
    qint64 relativeSecondElapsed = 0;
    qint64 overflowSecond = 0;
    qint64 notifyEndingSoonSecond = 0;
};

tl::expected<SyncRequest, ApiError> syncRequestFromJson(const QJsonObject& json, const QString& where = {});
// An HTTP body.
tl::expected<SyncRequest, ApiError> syncRequestFromBody(const QByteArray& body);
// A binary websocket message: {"type": "V1/CLIENT_SYNC", "payload": request}.
tl::expected<SyncRequest, ApiError> syncRequestFromFrame(const QByteArray& frame);

// "yyyyMMddHHmmss" (14 digits), ".", a base-36 counter of at least five lower-case digits, "@", an actor id
// of letters, digits, "-" and "_".
bool isEventId(QStringView id);
// The running-session status kind of event, which the app always sends last.
bool isStatusEvent(const QJsonObject& event);

inline constexpr QLatin1StringView clientSyncType{"V1/CLIENT_SYNC"};
inline constexpr QLatin1StringView serverSyncType{"V1/SERVER_SYNC"};
inline constexpr QLatin1StringView initializeSyncType{"V1/INITIALIZE_SYNC"};

} // namespace kairu::server
