/*
 * A repository with no log behind it: edits and batches are dropped, and reads succeed with an
 * empty list rather than an error. Futures come back already finished, so waiting on one never
 * blocks.
 */
#include "app/sync/types/EventControllerRepositable.h"

namespace kairu {

void NullEventControllerRepository::updateProfile(const Profile&, const Profile&) {}

QFuture<EventControllerRepositable::EventLogRead>
NullEventControllerRepository::getEventSources(const QString&)
{
    return QtFuture::makeReadyFuture(EventLogRead(QList<EventSource>()));
}

QFuture<EventControllerRepositable::EventLogRead>
NullEventControllerRepository::getEventSourcesOfObject(const QString&)
{
    return QtFuture::makeReadyFuture(EventLogRead(QList<EventSource>()));
}

QFuture<void> NullEventControllerRepository::commitEvents(const QList<EventSource>&, bool)
{
    return QtFuture::makeReadyFuture();
}

} // namespace kairu
