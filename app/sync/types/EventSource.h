#pragma once

#include <QList>
#include <QString>

namespace kairu {

// One record of the event log: its local id (this device's order), the id its device gave it and the kind
// of object it changes ("SESSION", "PROJECT", …). The event log issue completes it with its payload.
struct EventSource
{
    QString localEventId;
    QString originEventId;
    QString objectId;

    friend bool operator==(const EventSource&, const EventSource&) = default;
};

} // namespace kairu
