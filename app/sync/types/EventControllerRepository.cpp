/*
 * Ignores profile edits and event batches, and answers reads with a successful empty list, so
 * callers take the path of an empty log and not of a failure. The futures are finished on return.
 */
#include "app/sync/types/EventControllerRepository.h"

namespace kairu {

void NullEventControllerRepository::updateProfile(const Profile&, const Profile&) {}

QFuture<EventControllerRepository::EventLogRead>
NullEventControllerRepository::getEventSources(const QString&)
{
    return QtFuture::makeReadyFuture(EventLogRead(QList<EventSource>()));
}

QFuture<EventControllerRepository::EventLogRead>
NullEventControllerRepository::getEventSourcesOfObject(const QString&)
{
    return QtFuture::makeReadyFuture(EventLogRead(QList<EventSource>()));
}

QFuture<void> NullEventControllerRepository::commitEvents(const QList<EventSource>&, bool)
{
    return QtFuture::makeReadyFuture();
}

} // namespace kairu
