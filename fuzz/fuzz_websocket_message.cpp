// The decoder of incoming websocket text messages: the envelope first, then the reply of a server sync. Bad
// input is refused, never crashes, and a reply is only ever read from a server sync.
#include "app/sync/WebsocketMessages.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto message = decodeIncomingWebsocketMessage(bytes);
    if (!message)
        return 0;
    const bool serverSync = message->envelope.type == WebsocketMessageType::V1_SERVER_SYNC;
    if (message->commit.has_value() != serverSync)
        std::abort();
    if (serverSync && *message->commit && (*message->commit)->type != WebsocketMessageType::V1_SERVER_SYNC)
        std::abort();
    return 0;
}
