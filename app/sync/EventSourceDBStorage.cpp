/*
 * Reads and appends event log rows through the context it is given and passes store errors on to
 * the caller. The ordered read builds a request for the general fetch, while the bulk read binds
 * its request directly and shares repeated strings. The search for the newest id steps down
 * through the stored ids until one parses as an event id.
 */
#include "app/sync/EventSourceDBStorage.h"

#include "app/sync/EventController.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoredValue.h"

#include <QSqlQuery>

namespace kairu {

tl::expected<QList<EventSourceDB>, StoreError> EventSourceDBStorage::get(const QString& fromLocalEventId,
                                                                         Context& context)
{
    FetchRequest request = EventSourceDB::fetchRequest();
    // The comparison is strict, so the row with the given id is not returned again. A null local
    // id never matches, because an SQL comparison with null is not true.
    request.predicate = Predicate{QStringLiteral("localEventId > ?"), {toStoredText(fromLocalEventId)}};
    request.sortDescriptors = {SortDescriptor{QStringLiteral("localEventId"), true}};
    return fetch(request, context);
}

tl::expected<QList<EventSourceDB>, StoreError> EventSourceDBStorage::fetch(const FetchRequest& request,
                                                                           Context& context)
{
    QList<EventSourceDB> rows;
    auto fetched = context.fetch(request, EventSourceDB::fetchColumns(),
                                 [&rows](const QSqlQuery& row) { rows.append(EventSourceDB::fromRow(row)); });
    if (!fetched)
        return tl::unexpected(fetched.error());
    return rows;
}

tl::expected<QList<EventSourceDBStruct>, StoreError>
EventSourceDBStorage::fetchStructs(const FetchRequest& request, Context& context)
{
    // Read straight through SQLite: a device that never synced sends its whole log. A row's text that
    // repeats what is already read (the kind of the row before, an own event's origin id, which is its
    // local id) shares that string instead of making another.
    QList<EventSourceDBStruct> rows;
    QString kind;
    QByteArray kindBytes;
    const QVariantList arguments = request.arguments();
    auto fetched = context.selectBound(
        request.sql(EventSourceDB::structColumns()),
        [&arguments](NativeStatement& query) {
            for (int i = 0; i < arguments.size(); ++i)
                query.bindVariant(i, arguments.at(i));
        },
        [&rows, &kind, &kindBytes](const NativeStatement& row) {
            QString local = row.text(0);
            const QByteArrayView kindText = row.utf8(1);
            // Qt counts a null and an empty byte array as equal, so the comparison alone is not
            // enough: the null tests send the first row, and a row with or after a null kind,
            // through a fresh read.
            if (kindText.isNull() || kindText != kindBytes || kindBytes.isNull()) {
                kind = row.text(1);
                kindBytes = kindText.toByteArray();
            }
            const bool ownEvent = !row.isNull(0) && !row.isNull(2) && row.utf8(2) == row.utf8(0);
            // For an own event this copy shares the string's buffer. It has to be made before
            // `local` is moved from below.
            QString origin = ownEvent ? local : row.text(2);
            rows.append(EventSourceDBStruct{std::move(local), kind, std::move(origin), row.blob(3)});
        });
    if (!fetched)
        return tl::unexpected(fetched.error());
    return rows;
}

tl::expected<void, StoreError> EventSourceDBStorage::insert(const EventSourceDBStruct& row, Context& context)
{
    auto inserted = context.changeBound(
        EventSourceDB::entityName(),
        QStringLiteral(
            "INSERT INTO EventSourceDB (localEventId, objectId, originEventId, rawData) VALUES (?, ?, ?, ?)"),
        [&row](NativeStatement& query) {
            query.bindText(0, row.localEventId);
            query.bindText(1, row.objectId);
            query.bindText(2, row.originEventId);
            query.bindBlob(3, row.rawData);
        });
    if (!inserted)
        return tl::unexpected(inserted.error());
    return {};
}

tl::expected<QString, StoreError> EventSourceDBStorage::lastLocalEventId(Context& context)
{
    // Ids begin with their stamp's digits, so they all sort below ":"; walk down from there past anything
    // else that starts with a digit.
    QString below = QStringLiteral(":");
    for (;;) {
        std::optional<QString> found;
        auto selected = context.select(
            QStringLiteral(
                "SELECT localEventId FROM EventSourceDB WHERE localEventId >= '0' AND localEventId < ? "
                "ORDER BY localEventId DESC LIMIT 1"),
            {below}, [&found](const QSqlQuery& row) { found = storedText(row.value(0)); });
        if (!selected)
            return tl::unexpected(selected.error());
        if (!found)
            return QString();
        if (EventController::parseEventId(*found))
            return *found;
        // The next pass looks strictly below the rejected id, so the search moves down each time
        // and ends. If "9x" is stored and does not parse, the second pass finds the greatest id
        // below "9x".
        below = *found;
    }
}

} // namespace kairu
