/*
 * Reads and prunes the event log table: the events made on this device that lie past the sync
 * position, and the stored rows that carry given origin ids. One builder writes the condition for
 * unsent events, and the fetches, the count and the delete share it, so they agree on what counts
 * as unsent. Those four read the sync position on the calling thread, then run their SQL as a job
 * on the store's worker and answer through a future. The lookup by origin ids instead runs in
 * place, so it has to be called from a job already on the worker.
 */
#include "app/sync/EventLogQueries.h"

#include "app/store/DataController.h"
#include "app/sync/EventController.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/SyncLog.h"
#include "platform/objectstore/StoredValue.h"

#include <QSqlQuery>
#include <QThread>

namespace kairu {

namespace {

// Below SQLite's smallest limit on bound values (999 before 3.32), so any build of it takes a chunk.
constexpr qsizetype idsPerQuery = 500;

const QString statusObjectId = QStringLiteral("SESSION_STATUS");

} // namespace

// Only references are kept, so both controllers must outlive this object and its copies; remote
// commits copy it into a worker job.
EventLogQueries::EventLogQueries(DataController& dataController, const EventController& eventController)
    : m_dataController(dataController), m_eventController(eventController)
{
}

// An event made here has the same local and origin id, while a received one is given a fresh local
// id, so the equality test leaves received events out. The lower bound is exclusive and the upper
// one inclusive: with position A and limit C, events B and C match but A does not.
FetchRequest EventLogQueries::getEventSourceDBFetchRequest(const std::optional<QString>& untilLastSyncId,
                                                           const std::optional<Predicate>& predicate) const
{
    const QString lastSyncId = m_eventController.syncMetadata().lastSyncId;
    Predicate unsent = untilLastSyncId
                           ? Predicate{QStringLiteral("localEventId > ? AND localEventId <= ? AND "
                                                      "localEventId = originEventId"),
                                       {toStoredText(lastSyncId), toStoredText(*untilLastSyncId)}}
                           : Predicate{QStringLiteral("localEventId > ? AND localEventId = originEventId"),
                                       {toStoredText(lastSyncId)}};
    // The brackets keep an OR in the caller's condition from widening the range. Arguments are
    // appended in the order of their placeholders: position, limit, then the caller's own.
    if (predicate) {
        unsent.format = u'(' + unsent.format + QStringLiteral(") AND (") + predicate->format + u')';
        unsent.arguments += predicate->arguments;
    }
    FetchRequest request = EventSourceDB::fetchRequest();
    request.predicate = std::move(unsent);
    request.sortDescriptors = {SortDescriptor{QStringLiteral("localEventId"), true}};
    return request;
}

QFuture<tl::expected<QList<EventSourceDB>, StoreError>>
EventLogQueries::getEventSourcesDB(const std::optional<QString>& untilLastSyncId,
                                   const std::optional<Predicate>& predicate) const
{
    const FetchRequest request = getEventSourceDBFetchRequest(untilLastSyncId, predicate);
    return m_dataController.worker().run([request, &background = m_dataController.backgroundContext()] {
        auto rows = EventSourceDBStorage::fetch(request, background);
        if (rows)
            qCDebug(lcSync) << "TOTAL EVENT SOURCEDB" << rows->size();
        return rows;
    });
}

QFuture<tl::expected<QList<EventSourceDBStruct>, StoreError>>
EventLogQueries::getEventSourceDBStruct(const std::optional<QString>& untilLastSyncId) const
{
    const FetchRequest request = getEventSourceDBFetchRequest(untilLastSyncId);
    return m_dataController.worker().run([request, &background = m_dataController.backgroundContext()]()
                                             -> tl::expected<QList<EventSourceDBStruct>, StoreError> {
        auto rows = EventSourceDBStorage::fetchStructs(request, background);
        if (rows)
            qCDebug(lcSync) << "TOTAL EVENT SOURCEDB" << rows->size();
        return rows;
    });
}

QFuture<tl::expected<qint64, StoreError>> EventLogQueries::countUnsentEvents() const
{
    const FetchRequest request = getEventSourceDBFetchRequest(std::nullopt);
    return m_dataController.worker().run(
        [request, &background = m_dataController.backgroundContext()]() -> tl::expected<qint64, StoreError> {
            // The builder sets a predicate on every path, so it is dereferenced unchecked; the
            // request's sort order plays no part in a count.
            qint64 count = 0;
            auto read = background.select(
                QStringLiteral("SELECT COUNT(*) FROM EventSourceDB WHERE ") + request.predicate->format,
                request.predicate->arguments,
                [&count](const QSqlQuery& row) { count = row.value(0).toLongLong(); });
            if (!read)
                return tl::unexpected(read.error());
            return count;
        });
}

// Must be called before the sync position moves to lastSyncId, as the remote commit does: the
// range starts at the current position, so afterwards it would be empty and nothing would be
// deleted.
QFuture<tl::expected<void, StoreError>>
EventLogQueries::deleteAllSessionStatus(const QString& lastSyncId) const
{
    const FetchRequest request =
        getEventSourceDBFetchRequest(lastSyncId, Predicate{QStringLiteral("objectId = ?"), {statusObjectId}});
    DataController* dataController = &m_dataController;
    return m_dataController.worker().run([request, dataController]() -> tl::expected<void, StoreError> {
        Context& background = dataController->backgroundContext();
        // Read before the delete, which may itself open a transaction; afterwards, earlier pending
        // work could not be told from this job's own.
        const bool hadChanges = background.hasChanges();
        // The request's own condition, so exactly the rows it would fetch go, in one statement.
        auto deleted =
            background.change(EventSourceDB::entityName(),
                              QStringLiteral("DELETE FROM EventSourceDB WHERE ") + request.predicate->format,
                              request.predicate->arguments);
        if (!deleted) {
            // A transaction this job opened must not keep holding the write lock.
            if (!hadChanges)
                background.rollback();
            return tl::unexpected(deleted.error());
        }
        qCDebug(lcSync) << "TOTAL EVENT SOURCEDB" << *deleted;
        // Saves whatever was pending before as well, so a failure here rolls back both.
        if (auto saved = background.save(); !saved) {
            background.rollback();
            return tl::unexpected(saved.error());
        }
        dataController->synchronize();
        return {};
    });
}

tl::expected<QList<EventSourceDB>, StoreError>
EventLogQueries::getEventStoreByIds(const QStringList& ids) const
{
    QList<EventSourceDB> rows;
    if (ids.isEmpty())
        return rows;
    Context& background = m_dataController.backgroundContext();
    Q_ASSERT(QThread::currentThread() == background.thread());
    // With 1200 ids this makes queries of 500, 500 and 200. An id repeated in different chunks
    // brings its row twice.
    for (qsizetype start = 0; start < ids.size(); start += idsPerQuery) {
        const QStringList chunk = ids.mid(start, idsPerQuery);
        QVariantList arguments;
        arguments.reserve(chunk.size());
        for (const QString& id : chunk)
            arguments << toStoredText(id);
        // One placeholder per id: three ids give "?,?,?".
        QStringList marks(chunk.size(), QStringLiteral("?"));
        FetchRequest request = EventSourceDB::fetchRequest();
        request.predicate =
            Predicate{QStringLiteral("originEventId IN (") + marks.join(u',') + u')', std::move(arguments)};
        auto fetched = EventSourceDBStorage::fetch(request, background);
        // A failed chunk fails the whole lookup, since a partial answer would make stored events
        // look new to the caller.
        if (!fetched) {
            qCWarning(lcSync).noquote()
                << "Reading stored events by origin id failed:" << fetched.error().localizedDescription();
            return tl::unexpected(fetched.error());
        }
        rows += *fetched;
    }
    return rows;
}

} // namespace kairu
