// The decoder of sync replies (HTTP body and websocket payload): a reply decodes whole or not at all, and
// each received event becomes a record and writes back unchanged.
#include "app/sync/PostResponse.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto response = PostResponse::decode(bytes);
    if (!response)
        return 0;
    for (const EventSourceDBDTO& event : response->newEvents) {
        const EventSource record = event.toEventSource();
        if (record.payload.objectId().isEmpty() && !record.payload.unknown())
            std::abort();
        const auto again = encoder().encodeValue(event).and_then(
            [](const QJsonValue& json) { return decoder().decodeValue<EventSourceDBDTO>(json); });
        if (!again || !(*again == event))
            std::abort();
    }
    return 0;
}
