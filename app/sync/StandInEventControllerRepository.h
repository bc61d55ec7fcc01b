#pragma once

#include "app/sync/types/EventControllerRepository.h"
#include "app/sync/types/EventDispatchable.h"

namespace kairu {

class DataController;
struct Predicate;

// The event log's repository until the log's commit path lands: it reads the log ("EventSourceDB") on the
// store's worker, oldest first, but records and applies nothing, so a change dispatched now is dropped.
class StandInEventControllerRepository final : public EventControllerRepository, public EventDispatchable
{
public:
    explicit StandInEventControllerRepository(DataController& dataController)
        : m_dataController(dataController)
    {
    }

    void dispatch(const EventObject& eventObject) override;
    void updateProfile(const Profile& newProfile, const Profile& originalProfile) override;
    QFuture<EventLogRead> getEventSources(const QString& fromLocalEventId) override;
    QFuture<EventLogRead> getEventSourcesOfObject(const QString& objectId) override;
    QFuture<void> commitEvents(const QList<EventSource>& events, bool skipCalendarCreation) override;

private:
    QFuture<EventLogRead> read(Predicate predicate);

    DataController& m_dataController;
};

} // namespace kairu
