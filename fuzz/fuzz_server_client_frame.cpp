// The websocket listener's decoder of binary "V1/CLIENT_SYNC" messages.
#include "server/SyncRequest.h"

#include <cstdint>
#include <cstdlib>

using namespace kairu::server;

// Both checks end in abort(), which a fuzzer reports as a crash; returning 0 means the input
// passed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto request = syncRequestFromFrame(bytes);
    if (!request && (request.error().status != 400 || request.error().message.isEmpty()))
        std::abort();
    if (request) {
        // value() gives undefined for an absent key, so two absent ids count as equal here.
        for (const QJsonObject& event : request->eventSources)
            if (event.value(u"local_event_id") != event.value(u"origin_event_id"))
                std::abort();
    }
    return 0;
}
