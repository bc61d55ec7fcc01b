#pragma once

#include "app/sync/types/EventObject.h"
#include "app/sync/types/EventType.h"
#include "platform/codable/Json.h"

#include <QJsonObject>
#include <QString>

namespace kairu {

// One event of the log: the change and its two ids. The same JSON form is stored in the log, sent to the
// server and received from other devices.
struct EventSource
{
    using EventType = kairu::EventType;
    using ObjectEnum = kairu::ObjectEnum;

    // The id by which this device orders the event: the origin id for its own events, a fresh id of this
    // device for received ones.
    QString localEventId;
    // The id the device that made the change gave it; the same everywhere.
    QString originEventId;
    EventObject payload;

    EventSource(QString localEventId, QString originEventId, EventObject payload)
        : localEventId(std::move(localEventId)), originEventId(std::move(originEventId)),
          payload(std::move(payload))
    {
    }

    friend bool operator==(const EventSource&, const EventSource&) = default;
};

// Reads a record from a JSON object; never fails. A record of a type this version does not know, or whose
// payload does not have its type's shape, becomes an `Unknown` event that keeps its ids, texts and payload.
// One whose ids, type or kind are not texts, or whose payload is neither an object nor an array of
// objects, becomes the last resort: two equal fresh ids and an empty `Unknown` event of kind and type
// "UNKNOWN".
EventSource eventSourceFromJson(const QJsonObject& json,
                                const CodingContext& context = {KeyCoding::snakeCase});

// Writes the five members of a record; fails only when the payload record cannot be written.
JsonResult<QJsonObject> eventSourceToJson(const EventSource& event,
                                          const CodingContext& context = {KeyCoding::snakeCase});

// Inside other records (the sync request): a JSON value that is not an object is a type mismatch.
template <> struct JsonCoder<EventSource>
{
    static JsonResult<QJsonValue> encode(const EventSource& value, const CodingContext& context)
    {
        return eventSourceToJson(value, context).map([](QJsonObject&& object) { return QJsonValue(object); });
    }
    static JsonResult<EventSource> decode(const QJsonValue& json, const CodingContext& context);
};

} // namespace kairu
