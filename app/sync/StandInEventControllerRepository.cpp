/*
 * Reads the stored event log on the store's worker and leaves every write request without effect.
 * Both public reads only build a predicate and share one fetch, which sorts by local id and hands
 * back either the records or the error's text.
 */
#include "app/sync/StandInEventControllerRepository.h"

#include "app/store/DataController.h"
#include "app/sync/EventSourceDBStorage.h"
#include "platform/objectstore/StoredValue.h"

namespace kairu {

void StandInEventControllerRepository::dispatch(const EventObject&) {}

void StandInEventControllerRepository::updateProfile(const Profile&, const Profile&) {}

QFuture<EventControllerRepository::EventLogRead>
StandInEventControllerRepository::getEventSources(const QString& fromLocalEventId)
{
    // Strictly greater: the event with the given id is not returned.
    return read(Predicate{QStringLiteral("localEventId > ?"), {toStoredText(fromLocalEventId)}});
}

QFuture<EventControllerRepository::EventLogRead>
StandInEventControllerRepository::getEventSourcesOfObject(const QString& objectId)
{
    return read(Predicate{QStringLiteral("objectId = ?"), {toStoredText(objectId)}});
}

QFuture<void> StandInEventControllerRepository::commitEvents(const QList<EventSource>&, bool)
{
    // Already finished, so a caller waiting for the commit goes on at once.
    return QtFuture::makeReadyFuture();
}

// The records the rows hold, oldest first; rows whose data does not read are left out.
QFuture<EventControllerRepository::EventLogRead> StandInEventControllerRepository::read(Predicate predicate)
{
    Context& background = m_dataController.backgroundContext();
    // The predicate is moved into the task because the task can run after this call has returned;
    // the context is captured by reference and must outlive it.
    return m_dataController.worker().run([&background, predicate = std::move(predicate)]() -> EventLogRead {
        FetchRequest request = EventSourceDB::fetchRequest();
        request.predicate = predicate;
        request.sortDescriptors = {SortDescriptor{QStringLiteral("localEventId"), true}};
        const auto rows = EventSourceDBStorage::fetch(request, background);
        if (!rows)
            return tl::unexpected(rows.error().localizedDescription());
        return toEventSources(*rows);
    });
}

} // namespace kairu
