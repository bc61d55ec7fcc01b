#pragma once

#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/Schema.h"
#include "platform/objectstore/StoreError.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <tl/expected.hpp>

class QSqlDatabase;

namespace kairu::storesql {

// Runs one statement on `db`; the error, when there is one, as a StoreError. `faults` (tests only) may stand
// in for a failure of the statement.
tl::expected<QSqlQuery, StoreError> run(QSqlDatabase& db, FaultInjector* faults, const QString& sql,
                                        const QVariantList& arguments = {});
inline tl::expected<QSqlQuery, StoreError> run(QSqlDatabase& db, const QString& sql,
                                               const QVariantList& arguments = {})
{
    return run(db, nullptr, sql, arguments);
}

// Brings the tables of `db` from the version it records up to `schema`, in one IMMEDIATE transaction (two
// processes opening a new store at once must not both create the tables). A newer store is refused.
tl::expected<void, StoreError> migrate(QSqlDatabase& db, const Schema& schema,
                                       FaultInjector* faults = nullptr);

// SQLite's user_version of `db`: the schema step it has reached.
tl::expected<int, StoreError> userVersion(QSqlDatabase& db, FaultInjector* faults = nullptr);

// SQLite's quick check: nothing when the file is sound, else the first problem it names. A file too damaged
// for the check to run counts as damaged; an error that says nothing about the file (busy, out of memory) is
// returned as an error.
tl::expected<std::optional<QString>, StoreError> quickCheck(QSqlDatabase& db);

// Opens a connection named `name` to `path` with no statement run on it; read-only when asked. The caller
// closes it and removes the name.
tl::expected<QSqlDatabase, StoreError> openPlain(const QString& name, const QString& path, bool readOnly);

// `identifier` as an SQL quoted identifier, for table and column names that come from the schema.
QString quotedIdentifier(const QString& identifier);

} // namespace kairu::storesql
