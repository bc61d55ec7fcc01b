/*
 * Runs SQL on a Qt connection and turns failures into StoreError values; the version, migration
 * and check functions send their statements through run(). migrate() reads the recorded version
 * inside its own transaction, applies the missing schema steps and records the new number before
 * it commits, so tables and number change together or not at all. quickCheck() separates damage,
 * which is a result, from errors that leave the state of the file unknown.
 */
#include "platform/objectstore/StoreSql.h"

#include "platform/objectstore/ObjectStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <sqlite3.h>

namespace kairu::storesql {

tl::expected<QSqlQuery, StoreError> run(QSqlDatabase& db, FaultInjector* faults, const QString& sql,
                                        const QVariantList& arguments)
{
    // An injected fault returns before the statement is prepared, so the SQL itself does not run.
    if (auto fault = injectedFault(faults, sqliteHandle(db)))
        return tl::unexpected(*fault);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return tl::unexpected(storeError(query.lastError()));
    for (int i = 0; i < arguments.size(); ++i)
        query.bindValue(i, arguments.at(i));
    if (!query.exec())
        return tl::unexpected(storeError(query.lastError()));
    return query;
}

tl::expected<int, StoreError> userVersion(QSqlDatabase& db, FaultInjector* faults)
{
    auto query = run(db, faults, QStringLiteral("PRAGMA user_version"));
    if (!query)
        return tl::unexpected(query.error());
    // next() gives false both for no row and for a failed read, so the 0 counts only once
    // lastError() has been looked at.
    const int version = query->next() ? query->value(0).toInt() : 0;
    if (query->lastError().isValid())
        return tl::unexpected(storeError(query->lastError()));
    // Resets the statement, so that it does not keep a read open on the connection.
    query->finish();
    return version;
}

tl::expected<void, StoreError> migrate(QSqlDatabase& db, const Schema& schema, FaultInjector* faults)
{
    // The write lock comes before the version is read: a second process gets past this line only
    // after the first has finished, then reads the new version and finds no step left to run.
    if (auto begun = run(db, faults, QStringLiteral("BEGIN IMMEDIATE")); !begun)
        return tl::unexpected(begun.error());
    auto fail = [&](StoreError error) -> tl::expected<void, StoreError> {
        // When even the rollback fails, closing the connection drops the transaction.
        run(db, faults, QStringLiteral("ROLLBACK"));
        return tl::unexpected(std::move(error));
    };
    const auto stored = userVersion(db, faults);
    if (!stored)
        return fail(stored.error());
    if (*stored > schema.version()) {
        return fail(StoreError{
            StoreError::Kind::newerSchema,
            QStringLiteral("version %1, this program knows up to %2").arg(*stored).arg(schema.version()), 0});
    }
    // The step at index n leads from version n to n + 1: with 2 stored and a schema at 4, steps 2
    // and 3 run.
    for (int step = *stored; step < schema.version(); ++step) {
        for (const QString& statement : schema.steps.at(step)) {
            if (auto done = run(db, faults, statement); !done)
                return fail(done.error());
        }
    }
    if (*stored < schema.version()) {
        // PRAGMA takes no bound value; the number is ours.
        if (auto set = run(db, faults, QStringLiteral("PRAGMA user_version = %1").arg(schema.version()));
            !set)
            return fail(set.error());
    }
    if (auto committed = run(db, faults, QStringLiteral("COMMIT")); !committed)
        return fail(committed.error());
    return {};
}

tl::expected<std::optional<QString>, StoreError> quickCheck(QSqlDatabase& db)
{
    auto isDamage = [](const StoreError& error) {
        // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is
        // 779, and 779 & 0xff gives 11, SQLITE_CORRUPT.
        const int primary = error.sqliteCode & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    };
    auto query = run(db, QStringLiteral("PRAGMA quick_check(1)"));
    if (!query) {
        if (isDamage(query.error()))
            return std::optional<QString>(query.error().message);
        return tl::unexpected(query.error());
    }
    QString first = query->next() ? query->value(0).toString() : QString();
    // Damage can also surface while the row is fetched, after the statement has started well, so
    // the same split is made again here.
    if (query->lastError().isValid()) {
        const StoreError error = storeError(query->lastError());
        if (isDamage(error))
            return std::optional<QString>(error.message);
        return tl::unexpected(error);
    }
    query->finish();
    if (first == u"ok")
        return std::optional<QString>();
    return std::optional<QString>(first.isEmpty() ? QStringLiteral("the check gave no answer")
                                                  : first.simplified());
}

// The name stays registered even when opening fails, so the caller has to remove it in that case
// too.
tl::expected<QSqlDatabase, StoreError> openPlain(const QString& name, const QString& path, bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return tl::unexpected(storeError(db.lastError(), StoreError::Kind::cannotOpen));
    return db;
}

// Inner quotes are doubled: a"b becomes "a""b".
QString quotedIdentifier(const QString& identifier)
{
    return u'"' + QString(identifier).replace(u'"', QLatin1StringView("\"\"")) + u'"';
}

} // namespace kairu::storesql
