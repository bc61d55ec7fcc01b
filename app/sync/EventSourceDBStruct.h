#pragma once

#include "platform/codable/Json.h"

#include <QByteArray>
#include <QString>

namespace kairu {

struct EventSource;

// The value copy of one row of the event log, safe to pass between threads. `rawData` is the whole event
// record as UTF-8 JSON (snake-case keys, ISO-8601 dates).
struct EventSourceDBStruct
{
    QString localEventId;
    QString objectId;
    QString originEventId;
    QByteArray rawData;

    friend bool operator==(const EventSourceDBStruct&, const EventSourceDBStruct&) = default;
};

// The row of an event of this device: both ids as the record has them, its object kind, its JSON. Fails
// only when the payload record cannot be written.
JsonResult<EventSourceDBStruct> toEventSourceDBStruct(const EventSource& event);

} // namespace kairu
