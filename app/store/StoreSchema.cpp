#include "app/store/StoreSchema.h"

namespace kairu {

Schema kairuStoreSchema()
{
    return Schema{{
        {
            QStringLiteral("CREATE TABLE SessionTask (id TEXT, name TEXT, notes TEXT, startDate INTEGER, "
                           "endDate INTEGER, type TEXT, version TEXT, projectId TEXT, meta BLOB)"),
            // One row per id: a second add of the same session would count its focus time twice.
            QStringLiteral("CREATE UNIQUE INDEX SessionTask_id ON SessionTask (id)"),
            QStringLiteral("CREATE INDEX SessionTask_startDate ON SessionTask (startDate)"),
            QStringLiteral("CREATE INDEX SessionTask_endDate ON SessionTask (endDate)"),
            // Gives the longest session at once, which bounds the range query's "covers the range" case.
            QStringLiteral("CREATE INDEX SessionTask_span ON SessionTask (endDate - startDate)"),
            QStringLiteral("CREATE INDEX SessionTask_projectId ON SessionTask (projectId)"),
            QStringLiteral(
                "CREATE TABLE EventSourceDB (localEventId TEXT, objectId TEXT, originEventId TEXT, "
                "rawData BLOB)"),
            QStringLiteral("CREATE TABLE EventStore (localEventId TEXT, objectId TEXT, originEventId TEXT, "
                           "payload TEXT, type TEXT)"),
        },
        {
            // The sync queries walk the log in local id order; a received event is recognised by its origin
            // id, which names one event everywhere, so the log holds it once.
            QStringLiteral("CREATE INDEX EventSourceDB_localEventId ON EventSourceDB (localEventId)"),
            QStringLiteral(
                "CREATE UNIQUE INDEX EventSourceDB_originEventId ON EventSourceDB (originEventId)"),
        },
        {
            // Category, profile and account-setting events whose rows are saved but whose lists may not be
            // written yet; they are applied again at the next start.
            QStringLiteral("CREATE TABLE EventSourceDBPending (originEventId TEXT PRIMARY KEY NOT NULL)"),
            // Per record and changed key, the origin id of the edit last applied: edits win field by field.
            QStringLiteral(
                "CREATE TABLE EventFieldVersion (objectId TEXT NOT NULL, recordId TEXT NOT NULL, "
                "key TEXT NOT NULL, originEventId TEXT NOT NULL, PRIMARY KEY (objectId, recordId, key))"),
        },
        {
            // Seconds of the session's pauses that lie within it, so that period totals need not decode
            // every pause list. Rows written before it read NULL until the start-up fill reaches them.
            QStringLiteral("ALTER TABLE SessionTask ADD COLUMN pauseSecond REAL"),
            // Holds all a period total reads of a session, so the sums never visit the rows themselves.
            QStringLiteral("CREATE INDEX SessionTask_periodTotal ON SessionTask (startDate, endDate, type, "
                           "pauseSecond)"),
        },
        {
            // The recent notes walk the noted sessions newest first and stop at ten, however few are noted.
            QStringLiteral("CREATE INDEX SessionTask_noted ON SessionTask (startDate) WHERE notes != ''"),
        },
    }};
}

} // namespace kairu
