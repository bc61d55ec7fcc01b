#pragma once

#include "app/sync/types/EventSource.h"
#include "platform/codable/Json.h"

#include <QJsonValue>
#include <QString>
#include <optional>

namespace kairu {

// One event as the server sends it: the five members of an event record with the payload left unread, so a
// received event can be stored and read again without this version knowing its type.
struct EventSourceDBDTO
{
    std::optional<QString> objectId; // written only when present
    QString type;
    QString localEventId;
    QString originEventId;
    QJsonValue payload; // any JSON value, null included; the key must be there

    static constexpr auto jsonFields()
    {
        using E = EventSourceDBDTO;
        return std::tuple{field("objectId", &E::objectId), field("type", &E::type),
                          field("localEventId", &E::localEventId), field("originEventId", &E::originEventId),
                          field("payload", &E::payload, FieldRule::keyRequired)};
    }
    friend bool operator==(const EventSourceDBDTO&, const EventSourceDBDTO&) = default;

    // The event record, read by the record's rules (so it always gives one), with the sender's ids.
    EventSource toEventSource() const;
};

} // namespace kairu
