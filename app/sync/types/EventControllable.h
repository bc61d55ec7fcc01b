#pragma once

#include "app/sync/types/IdGeneretable.h"

#include <QString>

namespace kairu {

// The event log's identity of this device as the session engine holds it: new event ids and the actor id
// that marks this device's events. The actor id changes when the app's data is reset.
class EventControllable : public IdGeneretable
{
public:
    virtual QString actorId() const = 0;
};

// Ids "000001", "000002", … (fixed width, so they sort in the order they were made, as real ids do) and a
// given actor id; for tests and previews.
class SequentialEventController final : public EventControllable
{
public:
    explicit SequentialEventController(QString actorId = QStringLiteral("this-device"))
        : m_actorId(std::move(actorId))
    {
    }
    QString generateId() override { return QStringLiteral("%1").arg(++m_count, 6, 10, QLatin1Char('0')); }
    QString actorId() const override { return m_actorId; }

private:
    QString m_actorId;
    qint64 m_count = 0;
};

} // namespace kairu
