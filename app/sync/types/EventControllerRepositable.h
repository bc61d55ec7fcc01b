#pragma once

#include "app/sync/types/EventSource.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

struct Profile;

// What the settings presets and the composition root's rebuilds take of the event log's repository: a profile
// edit recorded as an event, the log read back, and batches of events applied to the stores.
class EventControllerRepositable
{
public:
    // The events read, oldest first, or why the log could not be read.
    using EventLogRead = tl::expected<QList<EventSource>, QString>;

    virtual ~EventControllerRepositable() = default;

    // Commits the change from `originalProfile` to `newProfile` as a profile edit of this device. Failures
    // are handled inside the event log.
    virtual void updateProfile(const Profile& newProfile, const Profile& originalProfile) = 0;

    // The log's events with a local id above `fromLocalEventId` (every event for the empty text), read on
    // the store's worker.
    virtual QFuture<EventLogRead> getEventSources(const QString& fromLocalEventId) = 0;
    // The log's events of one object kind, such as "PROJECT", read on the store's worker.
    virtual QFuture<EventLogRead> getEventSourcesOfObject(const QString& objectId) = 0;
    // Applies the events to the stores in order; with `skipCalendarCreation` no calendar event is made.
    // Failures are handled inside the event log; the future ends when every event has been applied.
    virtual QFuture<void> commitEvents(const QList<EventSource>& events, bool skipCalendarCreation) = 0;
};

// Commits nothing and reads an empty log; for previews, and a base for test doubles that look at one part.
class NullEventControllerRepository : public EventControllerRepositable
{
public:
    void updateProfile(const Profile& newProfile, const Profile& originalProfile) override;
    QFuture<EventLogRead> getEventSources(const QString& fromLocalEventId) override;
    QFuture<EventLogRead> getEventSourcesOfObject(const QString& objectId) override;
    QFuture<void> commitEvents(const QList<EventSource>& events, bool skipCalendarCreation) override;
};

} // namespace kairu
