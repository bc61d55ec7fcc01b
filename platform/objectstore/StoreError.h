#pragma once

#include <QString>

class QSqlError;

namespace kairu {

// Why the store could not do what was asked. `sqliteCode` keeps SQLite's extended result code when
// there was one, so callers can tell a broken constraint from a storage failure.
struct StoreError
{
    enum class Kind {
        cannotOpen,  // the file is missing, unreadable or not a store
        newerSchema, // written by a newer version of the program; never touched
        damaged,     // the file is damaged inside; changes are no longer written into it
        busy,        // another writer held the store for longer than the busy timeout
        constraint,  // a row broke a unique index or another constraint
        failed,      // any other storage failure
    };
    Kind kind = Kind::failed;
    QString message;
    int sqliteCode = 0;

    QString localizedDescription() const;
    friend bool operator==(const StoreError&, const StoreError&) = default;
};

// Classifies a Qt Sql error by the SQLite result code it carries.
StoreError storeError(const QSqlError& error, StoreError::Kind fallback = StoreError::Kind::failed);
// The same from SQLite's own (extended) result code and message.
StoreError storeErrorFromCode(int sqliteCode, const QString& message,
                              StoreError::Kind fallback = StoreError::Kind::failed);

} // namespace kairu
