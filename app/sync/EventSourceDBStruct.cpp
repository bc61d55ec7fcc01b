/*
 * Serializes an event to JSON and puts that text beside the ids and object kind taken from the
 * event itself.
 */
#include "app/sync/EventSourceDBStruct.h"

#include "app/sync/types/EventSource.h"

namespace kairu {

JsonResult<EventSourceDBStruct> toEventSourceDBStruct(const EventSource& event)
{
    return eventSourceToJson(event).map([&event](const QJsonObject& json) {
        return EventSourceDBStruct{event.localEventId, event.payload.objectId(), event.originEventId,
                                   JSONEncoder::serialize(json)};
    });
}

} // namespace kairu
