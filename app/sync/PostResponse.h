#pragma once

#include "app/engine/SessionStatus.h"
#include "app/sync/EventSourceDBDTO.h"
#include "platform/codable/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The server's cap of events per reply: a reply that holds as many may have left some behind.
inline constexpr int fullSyncReplySize = 5000;

// The sync reply: the other devices' events for this device, the server's view of the running session, the
// new sync token and the id up to which the server holds this device's events. Only ever read.
struct PostResponse
{
    QString syncToken;
    QList<EventSourceDBDTO> newEvents;
    std::optional<SessionStatus> status; // absent or null: none
    QString clientLastSyncId;

    static constexpr auto jsonFields()
    {
        using R = PostResponse;
        return std::tuple{field("syncToken", &R::syncToken), field("newEvents", &R::newEvents),
                          field("status", &R::status), field("clientLastSyncId", &R::clientLastSyncId)};
    }
    friend bool operator==(const PostResponse&, const PostResponse&) = default;

    // Reads a reply whole or not at all: a missing or mistyped member, or one event that lacks a required
    // member, rejects the whole reply.
    static JsonResult<PostResponse> decode(const QByteArray& data);
};

} // namespace kairu
