#pragma once

#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"
#include "platform/codable/Json.h"

#include <QByteArray>
#include <optional>

namespace kairu {

// What a websocket message is; its text is matched exactly, letter case included.
enum class WebsocketMessageType { V1_CLIENT_SYNC, V1_SERVER_SYNC, V1_INITIALIZE_SYNC };
KAIRU_ENUM_TEXT(WebsocketMessageType, {WebsocketMessageType::V1_CLIENT_SYNC, "V1/CLIENT_SYNC"},
                {WebsocketMessageType::V1_SERVER_SYNC, "V1/SERVER_SYNC"},
                {WebsocketMessageType::V1_INITIALIZE_SYNC, "V1/INITIALIZE_SYNC"})

// The sync request as it goes to the server, in one binary frame.
struct WebsocketRequestSync
{
    WebsocketMessageType type = WebsocketMessageType::V1_CLIENT_SYNC;
    PostSyncMetadata payload;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("type", &WebsocketRequestSync::type),
                          field("payload", &WebsocketRequestSync::payload)};
    }
    friend bool operator==(const WebsocketRequestSync&, const WebsocketRequestSync&) = default;
};

// The server's sync reply; only ever read.
struct WebsocketCommitSync
{
    WebsocketMessageType type = WebsocketMessageType::V1_SERVER_SYNC;
    PostResponse payload;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("type", &WebsocketCommitSync::type),
                          field("payload", &WebsocketCommitSync::payload)};
    }
    friend bool operator==(const WebsocketCommitSync&, const WebsocketCommitSync&) = default;
};

// The server asks for a sync exchange.
struct WebsocketInitializeSync
{
    WebsocketMessageType type = WebsocketMessageType::V1_INITIALIZE_SYNC;

    static constexpr auto jsonFields() { return std::tuple{field("type", &WebsocketInitializeSync::type)}; }
    friend bool operator==(const WebsocketInitializeSync&, const WebsocketInitializeSync&) = default;
};

// The envelope read first from every incoming message; the rest of the object is not looked at.
struct WebsocketResponse
{
    WebsocketMessageType type = WebsocketMessageType::V1_SERVER_SYNC;

    static constexpr auto jsonFields() { return std::tuple{field("type", &WebsocketResponse::type)}; }
    friend bool operator==(const WebsocketResponse&, const WebsocketResponse&) = default;
};

// An incoming text message: its envelope and, for a server sync, the reply or why it did not decode.
struct IncomingWebsocketMessage
{
    WebsocketResponse envelope;
    std::optional<JsonResult<WebsocketCommitSync>> commit;
};

// The UTF-8 bytes of one "V1/CLIENT_SYNC" with the app's coder settings.
JsonResult<QByteArray> encodeWebsocketRequestSync(const PostSyncMetadata& request);
// Reads a text message: fails when it is not JSON or its "type" is not one of the three. The text is
// parsed once; envelope and reply are read from the same document.
JsonResult<IncomingWebsocketMessage> decodeIncomingWebsocketMessage(const QByteArray& utf8);

} // namespace kairu
