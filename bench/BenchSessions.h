#pragma once

#include "app/model/session/SessionTaskStruct.h"
#include "app/store/SessionTask.h"

#include <QByteArray>
#include <QDateTime>
#include <sqlite3.h>

namespace kairu::bench {

// The `i`-th of a run of 25-minute sessions half an hour apart from `start`, each with one pause, as a busy
// log holds them.
inline SessionTaskStruct reportSession(const QString& id, const QDateTime& start, int i)
{
    const QDateTime from = start.addSecs(qint64(i) * 1800);
    return SessionTaskStruct{id,
                             QStringLiteral("Write the report"),
                             QStringLiteral("notes"),
                             from,
                             from.addSecs(1500),
                             SessionTaskType::fullFocus,
                             QStringLiteral("PROJECT-1"),
                             {SessionMeta{SessionMetaType::PAUSE, from.addSecs(300), from.addSecs(360)}}};
}

// A session row as the store writes it (pauses already encoded), bound to an INSERT of the store's nine
// session columns through the C API, for the plain SQLite loops the store is measured against.
struct PlainSessionRow
{
    QByteArray id, name, projectId, type, notes, version, meta;
    qint64 start, end;

    PlainSessionRow(const SessionTaskStruct& task, const QString& version)
        : id(task.id.toUtf8()), name(task.name.toUtf8()), projectId(task.projectId.toUtf8()),
          type(toString(task.type).toUtf8()), notes(task.notes.toUtf8()), version(version.toUtf8()),
          meta(encodeSessionMeta(task.meta)), start(task.startDate.toMSecsSinceEpoch()),
          end(task.endDate.toMSecsSinceEpoch())
    {
    }

    static constexpr const char* insert = "INSERT INTO SessionTask (id, name, projectId, type, startDate, "
                                          "endDate, notes, version, meta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

    void bind(sqlite3_stmt* statement) const
    {
        const auto text = [statement](int column, const QByteArray& value) {
            sqlite3_bind_text(statement, column, value.constData(), int(value.size()), SQLITE_STATIC);
        };
        text(1, id);
        text(2, name);
        text(3, projectId);
        text(4, type);
        sqlite3_bind_int64(statement, 5, start);
        sqlite3_bind_int64(statement, 6, end);
        text(7, notes);
        text(8, version);
        if (meta.isEmpty())
            sqlite3_bind_null(statement, 9);
        else
            sqlite3_bind_blob(statement, 9, meta.constData(), int(meta.size()), SQLITE_STATIC);
    }

    // Inserts `rows` with one prepared statement inside whatever transaction is open.
    static void insertAll(sqlite3* db, const QList<PlainSessionRow>& rows)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, insert, -1, &statement, nullptr);
        for (const PlainSessionRow& row : rows) {
            row.bind(statement);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
};

} // namespace kairu::bench
