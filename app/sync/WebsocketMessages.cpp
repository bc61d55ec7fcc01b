/*
 * Turns sync requests into JSON bytes and incoming bytes into a typed message, reading the type
 * first and the reply only when that type calls for one.
 */
#include "app/sync/WebsocketMessages.h"

namespace kairu {

JsonResult<QByteArray> encodeWebsocketRequestSync(const PostSyncMetadata& request)
{
    return encoder().encode(WebsocketRequestSync{WebsocketMessageType::V1_CLIENT_SYNC, request});
}

JsonResult<IncomingWebsocketMessage> decodeIncomingWebsocketMessage(const QByteArray& utf8)
{
    const JSONDecoder reader = decoder();
    auto document = JSONDecoder::parse(utf8);
    if (!document)
        return tl::unexpected(document.error());
    auto envelope = reader.decodeValue<WebsocketResponse>(*document);
    if (!envelope)
        return tl::unexpected(envelope.error());
    IncomingWebsocketMessage message{*envelope, std::nullopt};
    // A reply that fails to decode is kept in commit while the call itself succeeds; an empty
    // commit means another message type.
    if (envelope->type == WebsocketMessageType::V1_SERVER_SYNC)
        message.commit = decoder().decodeValue<WebsocketCommitSync>(*document);
    return message;
}

} // namespace kairu
