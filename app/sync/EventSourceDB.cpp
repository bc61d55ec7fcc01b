/*
 * Turns a row of the event log into values: first a record that keeps absent attributes apart from
 * empty ones, then either a plain copy with fallbacks or a parsed event. The column lists and the
 * reader are tied together by position alone, so a change of order in one has to be made in the
 * other too.
 */
#include "app/sync/EventSourceDB.h"

#include "platform/objectstore/StoredValue.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSqlQuery>

namespace kairu {

QStringList EventSourceDB::fetchColumns()
{
    return {QStringLiteral("rowid"), QStringLiteral("localEventId"), QStringLiteral("objectId"),
            QStringLiteral("originEventId"), QStringLiteral("rawData")};
}

QStringList EventSourceDB::structColumns()
{
    // Drops only the leading rowid, which leaves localEventId at 0, objectId at 1, originEventId
    // at 2 and rawData at 3 for readers that go by index.
    return fetchColumns().mid(1);
}

EventSourceDB EventSourceDB::fromRow(const QSqlQuery& row)
{
    EventSourceDB event;
    event.objectID = row.value(0).toLongLong();
    event.localEventId = storedText(row.value(1));
    event.objectId = storedText(row.value(2));
    event.originEventId = storedText(row.value(3));
    const QVariant data = row.value(4);
    if (!data.isNull())
        event.rawData = data.toByteArray();
    return event;
}

EventSourceDBStruct EventSourceDB::toEventSourceDBStruct() const
{
    return EventSourceDBStruct{localEventId.value_or(QString()), objectId.value_or(QString()),
                               originEventId.value_or(QString()), rawData.value_or(QByteArray())};
}

std::optional<EventSource> EventSourceDB::toEventSource() const
{
    if (!rawData)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*rawData, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return eventSourceFromJson(document.object());
}

QList<EventSourceDBStruct> toEventSourceDBStructs(const QList<EventSourceDB>& rows)
{
    QList<EventSourceDBStruct> structs;
    structs.reserve(rows.size());
    for (const EventSourceDB& row : rows)
        structs.append(row.toEventSourceDBStruct());
    return structs;
}

QList<EventSource> toEventSources(const QList<EventSourceDB>& rows)
{
    QList<EventSource> events;
    events.reserve(rows.size());
    // A row whose data gives no event is left out, so the result can be shorter than `rows` and
    // their indexes need not match.
    for (const EventSourceDB& row : rows)
        if (auto event = row.toEventSource())
            events.append(std::move(*event));
    return events;
}

} // namespace kairu
