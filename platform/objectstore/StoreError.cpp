/*
 * Sorts SQLite failures into the store's error kinds and words them for display. Qt Sql errors are
 * reduced to their native code, then classified by the same switch as raw SQLite codes.
 */
#include "platform/objectstore/StoreError.h"

#include <QSqlError>
#include <sqlite3.h>

namespace kairu {

QString StoreError::localizedDescription() const
{
    switch (kind) {
    case Kind::cannotOpen:
        return QStringLiteral("The store cannot be opened: ") + message;
    case Kind::newerSchema:
        return QStringLiteral("The store was written by a newer version of Kairu: ") + message;
    case Kind::damaged:
        return QStringLiteral("The store is damaged: ") + message;
    case Kind::busy:
        return QStringLiteral("The store is busy: ") + message;
    case Kind::constraint:
        return QStringLiteral("A stored row breaks a constraint: ") + message;
    case Kind::failed:
        break;
    }
    return QStringLiteral("The store failed: ") + message;
}

StoreError storeError(const QSqlError& error, StoreError::Kind fallback)
{
    // A native code that is not a number becomes 0, which matches no case below, so the fallback
    // kind stands.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return storeErrorFromCode(ok ? code : 0, error.text(), fallback);
}

StoreError storeErrorFromCode(int sqliteCode, const QString& message, StoreError::Kind fallback)
{
    StoreError result{fallback, message, sqliteCode};
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, gives 19,
    // SQLITE_CONSTRAINT. The full code stays in the result.
    switch (result.sqliteCode & 0xff) {
    case SQLITE_CONSTRAINT:
        result.kind = StoreError::Kind::constraint;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        result.kind = StoreError::Kind::busy;
        break;
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        result.kind = StoreError::Kind::cannotOpen;
        break;
    // Other codes, SQLITE_CORRUPT included, keep the caller's fallback.
    default:
        break;
    }
    return result;
}

} // namespace kairu
