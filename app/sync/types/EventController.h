#pragma once

#include "app/sync/types/IdGeneretable.h"

#include <QString>

namespace kairu {

// The event log's identity of this device: new event ids and the actor id that marks this device's events.
class EventController : public IdGeneretable
{
public:
    // This device's actor id; a reset of the local data gives the device a new one.
    virtual QString actorId() const = 0;
};

// Ids "000001", "000002", … (fixed width, so they sort in the order they were made, as real ids do) and a
// given actor id; for tests and previews.
class SequentialEventController final : public EventController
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
