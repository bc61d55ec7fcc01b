#pragma once

#include "app/shell/types/MainActorResettable.h"
#include "app/sync/types/EventController.h"
#include "platform/defaults/Repository.h"

#include <QMutex>
#include <memory>

namespace kairu {

class Clock;

// This device's identity in the event log until the log's own controller (with its hybrid clock and sync
// position) lands: ids are the UTC second "yyyyMMddHHmmss", ".", a four-digit base-36 counter within that
// second and "@" with the actor id, so they sort in the order they were made within a run. The actor id is
// kept under "actorId"; a device without one gets a new UUID.
class StandInEventController final : public EventController, public MainActorResettable
{
public:
    StandInEventController(std::shared_ptr<Repository<QString>> actorIdRepository, const Clock& clock);

    QString generateId() override;
    QString actorId() const override;
    // A new actor id, stored.
    void reset() override;

private:
    QString makeActorId();

    std::shared_ptr<Repository<QString>> m_actorIdRepository;
    const Clock& m_clock;
    mutable QMutex m_mutex; // the GUI thread and the store's worker both make ids
    QString m_actorId;
    QString m_stamp;
    qint64 m_counter = 0;
};

} // namespace kairu
