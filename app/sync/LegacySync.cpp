/*
 * Reads this device's entries from the old event log and turns them into the JSON body of the
 * legacy upload. A missing attribute stays distinct from empty text all the way: SQL NULL becomes
 * nullopt, then JSON null.
 */
#include "app/sync/LegacySync.h"

#include "platform/objectstore/Context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QVariant>

namespace kairu {

namespace {

std::optional<QString> legacyColumn(const QSqlQuery& row, int column)
{
    const QVariant value = row.value(column);
    // Tested before toString(), which would turn a null into an empty string.
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

QJsonValue legacyValue(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

tl::expected<QList<EventStoreEntry>, StoreError> fetchOwnLegacyEntries(Context& context, const QString& after)
{
    QList<EventStoreEntry> entries;
    // A comparison with NULL is never true in SQL, so without COALESCE a null `after` would select
    // nothing. For the same reason, rows missing either id are left out.
    auto read = context.select(
        QStringLiteral(
            "SELECT localEventId, originEventId, objectId, type, payload FROM EventStore "
            "WHERE localEventId > COALESCE(?, '') AND localEventId = originEventId ORDER BY localEventId"),
        {after}, [&entries](const QSqlQuery& row) {
            // The column numbers follow the SELECT list, which is in the order of the struct's
            // members; change them together.
            entries.append(EventStoreEntry{legacyColumn(row, 0), legacyColumn(row, 1), legacyColumn(row, 2),
                                           legacyColumn(row, 3), legacyColumn(row, 4)});
        });
    if (!read)
        return tl::unexpected(read.error());
    return entries;
}

QByteArray legacyUploadBody(const QList<EventStoreEntry>& entries)
{
    QJsonArray array;
    for (const EventStoreEntry& entry : entries) {
        QJsonObject object;
        object.insert(QStringLiteral("local_event_id"), legacyValue(entry.localEventId));
        object.insert(QStringLiteral("origin_event_id"), legacyValue(entry.originEventId));
        object.insert(QStringLiteral("object_id"), legacyValue(entry.objectId));
        object.insert(QStringLiteral("type"), legacyValue(entry.type));
        object.insert(QStringLiteral("payload"), legacyValue(entry.payload));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace kairu
