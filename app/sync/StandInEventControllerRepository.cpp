#include "app/sync/StandInEventControllerRepository.h"

#include "app/store/DataController.h"

#include <QSqlQuery>

namespace kairu {

void StandInEventControllerRepository::dispatch(const EventObject&) {}

void StandInEventControllerRepository::updateProfile(const Profile&, const Profile&) {}

QFuture<EventControllerRepository::EventLogRead>
StandInEventControllerRepository::getEventSources(const QString& fromLocalEventId)
{
    // A null text would be bound as NULL, which no id is greater than; the empty text is below every id.
    const QString from = fromLocalEventId.isNull() ? QStringLiteral("") : fromLocalEventId;
    return read(Predicate{QStringLiteral("localEventId > ?"), {from}});
}

QFuture<EventControllerRepository::EventLogRead>
StandInEventControllerRepository::getEventSourcesOfObject(const QString& objectId)
{
    return read(Predicate{QStringLiteral("objectId = ?"), {objectId}});
}

QFuture<void> StandInEventControllerRepository::commitEvents(const QList<EventSource>&, bool)
{
    return QtFuture::makeReadyFuture();
}

QFuture<EventControllerRepository::EventLogRead> StandInEventControllerRepository::read(Predicate predicate)
{
    Context& background = m_dataController.backgroundContext();
    return m_dataController.worker().run([&background, predicate = std::move(predicate)]() -> EventLogRead {
        const FetchRequest request{QStringLiteral("EventSourceDB"),
                                   predicate,
                                   {SortDescriptor{QStringLiteral("localEventId"), true}},
                                   std::nullopt};
        QList<EventSource> events;
        const auto fetched = background.fetch(
            request,
            {QStringLiteral("localEventId"), QStringLiteral("originEventId"), QStringLiteral("objectId")},
            [&events](const QSqlQuery& row) {
                events.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString()});
            });
        if (!fetched)
            return tl::unexpected(fetched.error().localizedDescription());
        return events;
    });
}

} // namespace kairu
