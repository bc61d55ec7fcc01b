#pragma once

#include "app/sync/EventSourceDBStruct.h"
#include "app/sync/types/EventSource.h"
#include "platform/objectstore/FetchRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlQuery;

namespace kairu {

// One stored row of the entity "EventSourceDB", the event log. Every attribute may be absent in the store;
// the conversions supply the fallbacks. A row is written once and never changed.
struct EventSourceDB
{
    // The row's identity in the store (SQLite's rowid), by which it is deleted.
    qint64 objectID = 0;
    std::optional<QString> localEventId;
    std::optional<QString> objectId;
    std::optional<QString> originEventId;
    std::optional<QByteArray> rawData;

    static QString entityName() { return QStringLiteral("EventSourceDB"); }
    // Every row, in no particular order.
    static FetchRequest fetchRequest() { return FetchRequest{entityName(), {}, {}, {}}; }
    // The columns `fromRow` reads, in its order.
    static QStringList fetchColumns();
    // The columns of the value copy, in its field order.
    static QStringList structColumns();
    static EventSourceDB fromRow(const QSqlQuery& row);

    // A missing text becomes the empty text, missing data empty data.
    EventSourceDBStruct toEventSourceDBStruct() const;
    // The record its data holds; none when the data is missing or not a JSON object.
    std::optional<EventSource> toEventSource() const;

    friend bool operator==(const EventSourceDB&, const EventSourceDB&) = default;
};

QList<EventSourceDBStruct> toEventSourceDBStructs(const QList<EventSourceDB>& rows);
// The records of the rows whose data reads, in the rows' order.
QList<EventSource> toEventSources(const QList<EventSourceDB>& rows);

} // namespace kairu
