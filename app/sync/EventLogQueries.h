#pragma once

#include "app/sync/EventSourceDB.h"
#include "app/sync/EventSourceDBStruct.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/StoreError.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class DataController;
class EventController;

// The queries on the event log that the sync and the commit path use. Ids are compared as text byte by
// byte; this device's own events are the rows whose local id equals their origin id. The fetching queries
// run on the store's worker, in the background context, and hand back values.
class EventLogQueries
{
public:
    EventLogQueries(DataController& dataController, const EventController& eventController);

    // This device's events after the stored sync position (and at or before `untilLastSyncId` when given),
    // oldest first; `predicate`, when given, must hold too. Reads the sync position now.
    FetchRequest getEventSourceDBFetchRequest(const std::optional<QString>& untilLastSyncId,
                                              const std::optional<Predicate>& predicate = std::nullopt) const;
    // The rows of that request.
    QFuture<tl::expected<QList<EventSourceDB>, StoreError>>
    getEventSourcesDB(const std::optional<QString>& untilLastSyncId,
                      const std::optional<Predicate>& predicate = std::nullopt) const;
    // The unsent events as values: what the sync request is built from.
    QFuture<tl::expected<QList<EventSourceDBStruct>, StoreError>>
    getEventSourceDBStruct(const std::optional<QString>& untilLastSyncId) const;
    // How many of this device's events lie after the stored sync position (read now): what still waits to be
    // sent.
    QFuture<tl::expected<qint64, StoreError>> countUnsentEvents() const;
    // Removes this device's status events after the stored sync position and at or before `lastSyncId`
    // (those the server has acknowledged) in one transaction, then saves both contexts.
    QFuture<tl::expected<void, StoreError>> deleteAllSessionStatus(const QString& lastSyncId) const;
    // The rows whose origin id is one of `ids`, in no particular order; nothing is fetched for an empty list.
    // Call it inside a job of the store's worker.
    tl::expected<QList<EventSourceDB>, StoreError> getEventStoreByIds(const QStringList& ids) const;

private:
    DataController& m_dataController;
    const EventController& m_eventController;
};

} // namespace kairu
