#pragma once

#include "server/AccountStore.h"
#include "server/ApiError.h"
#include "server/SyncToken.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <tl/expected.hpp>

namespace kairu::server {

class ServerDatabase;
struct SyncRequest;

struct SyncOutcome
{
    QByteArray reply;         // the sync reply, JSON
    int storedEvents = 0;     // events the account did not have before
    bool moreWaiting = false; // the reply was cut at the limit: more events wait for this device
};

// One sync exchange, the same over HTTP and the websocket. Per account an append-only list of events in
// arrival order, kept verbatim and unique by origin id; per device a position in that list, carried by the
// sync token. A reply holds the other devices' events after the device's position, in arrival order, the
// account's status and the request's client_last_sync_id. Storing and answering are one transaction.
class SyncService
{
public:
    SyncService(ServerDatabase& database, SyncTokenCodec codec, int maxEventsPerReply);

    tl::expected<SyncOutcome, ApiError> exchange(const Caller& caller, const SyncRequest& request);
    // Keeps an old-protocol upload as it came; entries seen before are skipped.
    tl::expected<void, ApiError> keepLegacy(const Caller& caller, const QList<QJsonObject>& entries);

private:
    // The account's status event with the greatest origin id, as the reply's "status" JSON.
    struct Status
    {
        QString originId;
        QByteArray json;
    };
    tl::expected<Status, ApiError> status(const QString& accountId) const;
    tl::expected<int, ApiError> append(const Caller& caller, const QList<QJsonObject>& events,
                                       Status& status);

    ServerDatabase& m_database;
    SyncTokenCodec m_codec;
    int m_maxEventsPerReply;
};

} // namespace kairu::server
