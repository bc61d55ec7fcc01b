#pragma once

#include "app/sync/EventSourceDB.h"
#include "platform/objectstore/StoreError.h"

#include <QList>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

class Context;
class DataController;
struct FetchRequest;

// The event log's rows in the store. Every function runs in the context it is handed and must be called on
// that context's thread. Ids are compared as text byte by byte (SQLite's binary collation), which is the
// order in which one device's clock makes them.
class EventSourceDBStorage
{
public:
    explicit EventSourceDBStorage(DataController& dataController) : dataController(dataController) {}

    DataController& dataController;

    // The rows whose local id sorts after `fromLocalEventId`, oldest first; with the empty text every row
    // that has a non-empty local id, which is how the whole log is replayed.
    static tl::expected<QList<EventSourceDB>, StoreError> get(const QString& fromLocalEventId,
                                                              Context& context);
    static tl::expected<QList<EventSourceDB>, StoreError> fetch(const FetchRequest& request,
                                                                Context& context);
    // The same rows as value copies, read straight from the store (the sync request reads many).
    static tl::expected<QList<EventSourceDBStruct>, StoreError> fetchStructs(const FetchRequest& request,
                                                                             Context& context);
    // Adds one row to the context's write transaction; the caller saves. An origin id that the log already
    // holds is refused with a constraint error and nothing is added.
    static tl::expected<void, StoreError> insert(const EventSourceDBStruct& row, Context& context);
    // The greatest local id in the log that has the form of an event id (rows with other local ids are passed
    // over); the empty text for a log without one.
    static tl::expected<QString, StoreError> lastLocalEventId(Context& context);
};

} // namespace kairu
