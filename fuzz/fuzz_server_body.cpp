// The server's decoders of HTTP bodies: the sync request, its events' status shape and the legacy upload.
// Whatever they accept must keep the promises the sync relies on.
#include "server/LegacyUpload.h"
#include "server/StatusRecord.h"
#include "server/SyncRequest.h"

#include <QJsonValue>
#include <cstdint>
#include <cstdlib>

using namespace kairu::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto request = syncRequestFromBody(bytes)) {
        const auto& events = request->eventSources;
        if (!events.isEmpty() &&
            request->clientLastSyncId != events.last().value(u"local_event_id").toString())
            std::abort();
        for (const QJsonObject& event : events) {
            if (event.size() != 5 || !isEventId(event.value(u"origin_event_id").toString()) ||
                event.value(u"local_event_id") != event.value(u"origin_event_id"))
                std::abort();
            if (const auto status = statusFromEvent(event);
                status && status->value(u"type") != event.value(u"type"))
                std::abort();
        }
    } else if (request.error().status != 400 || request.error().message.isEmpty()) {
        std::abort();
    }
    if (const auto entries = legacyEntriesFromBody(bytes)) {
        for (const QJsonObject& entry : *entries)
            if (entry.size() != 5)
                std::abort();
    }
    return 0;
}
