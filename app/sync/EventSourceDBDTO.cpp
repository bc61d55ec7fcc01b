#include "app/sync/EventSourceDBDTO.h"

namespace kairu {

EventSource EventSourceDBDTO::toEventSource() const
{
    // Writing these fields cannot fail: they are texts and a JSON value.
    const auto json = encoder().encodeValue(*this);
    return eventSourceFromJson(json ? json->toObject() : QJsonObject());
}

} // namespace kairu
