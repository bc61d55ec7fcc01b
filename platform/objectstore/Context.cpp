/*
 * Runs SQL for one thread over a lazily opened SQLite connection, with one cache of Qt queries and
 * one of native statements. A held `m_ticket` marks an open write transaction: the first change
 * takes it from the store's write gate and begins, and `endTransaction` gives it back after a
 * commit, a rollback or a loss. Changes that touched rows are noted along the way and announced
 * once the commit has succeeded. Errors from reads, changes and the commit pass through
 * `afterFailure`, which keeps the ticket in step with SQLite's own transaction state.
 */
#include "platform/objectstore/Context.h"

#include "platform/objectstore/ObjectStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace kairu {

Context::Context(std::shared_ptr<ObjectStore> store, QObject* parent)
    : QObject(parent), m_store(std::move(store))
{
    m_store->attach(this);
}

Context::~Context()
{
    // The rollback must come before the close, as it uses the connection and returns the ticket to
    // the write gate.
    m_store->detach(this);
    if (m_ticket)
        rollback();
    closeConnection();
}

tl::expected<void, StoreError> Context::ensureOpen()
{
    // Opening waits for the first use because a QSqlDatabase connection belongs to the thread that
    // created it.
    Q_ASSERT_X(QThread::currentThread() == thread(), "Context", "used outside the thread that owns it");
    if (m_open)
        return {};
    m_connectionName = uniqueConnectionName(QStringLiteral("kairu-context"));
    auto db = m_store->openConnection(m_connectionName);
    if (!db) {
        QSqlDatabase::removeDatabase(m_connectionName);
        return tl::unexpected(db.error());
    }
    m_handle = sqliteHandle(*db);
    m_open = true;
    return {};
}

void Context::closeConnection()
{
    if (!m_open)
        return;
    // The cached queries go first, since Qt expects no query to be using a connection when it is
    // removed. Pointers handed out by `prepared` and `preparedNative` are dead from here on.
    m_statements.clear();
    // Qt closes the connection with sqlite3_close, which refuses while a statement of ours is alive.
    for (sqlite3_stmt* statement : std::as_const(m_nativeStatements))
        sqlite3_finalize(statement);
    m_nativeStatements.clear();
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_open = false;
    m_handle = nullptr;
}

// Queries are cached by their exact SQL text and owned by the cache. A row handler must therefore
// not run the same text on this context again: it would restart the query being read.
tl::expected<QSqlQuery*, StoreError> Context::prepared(const QString& sql)
{
    if (auto opened = ensureOpen(); !opened)
        return tl::unexpected(opened.error());
    auto found = m_statements.constFind(sql);
    if (found != m_statements.constEnd())
        return found.value().get();
    auto query = std::make_shared<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
    query->setForwardOnly(true);
    if (!query->prepare(sql))
        return tl::unexpected(storeError(query->lastError()));
    m_statements.insert(sql, query);
    return query.get();
}

// Returns errors as they are, without `afterFailure`, because `begin` and `rollback` also use it
// and settle the ticket themselves. On success the caller has to finish the query.
tl::expected<QSqlQuery*, StoreError> Context::execute(const QString& sql, const QVariantList& arguments)
{
    auto query = prepared(sql);
    if (!query)
        return query;
    if (auto fault = injectedFault(m_store->faults(), m_handle))
        return tl::unexpected(*fault);
    for (int i = 0; i < arguments.size(); ++i)
        (*query)->bindValue(i, arguments.at(i));
    if (!(*query)->exec()) {
        StoreError error = storeError((*query)->lastError());
        (*query)->finish();
        return tl::unexpected(error);
    }
    return query;
}

tl::expected<sqlite3_stmt*, StoreError> Context::preparedNative(const QString& sql)
{
    if (auto opened = ensureOpen(); !opened)
        return tl::unexpected(opened.error());
    if (sqlite3_stmt* found = m_nativeStatements.value(sql))
        return found;
    sqlite3_stmt* statement = nullptr;
    auto* db = static_cast<sqlite3*>(m_handle);
    // The length is in bytes, not characters: a text of 10 UTF-16 units is passed as 20.
    if (sqlite3_prepare16_v3(db, sql.utf16(), int(sql.size() * sizeof(char16_t)), SQLITE_PREPARE_PERSISTENT,
                             &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return tl::unexpected(nativeError());
    }
    m_nativeStatements.insert(sql, statement);
    return statement;
}

// SQLite keeps only the latest error of a connection, so call this right after the failing call,
// before another one replaces it.
StoreError Context::nativeError() const
{
    auto* db = static_cast<sqlite3*>(m_handle);
    const auto* message = static_cast<const QChar*>(sqlite3_errmsg16(db));
    return storeErrorFromCode(sqlite3_extended_errcode(db), message ? QString(message) : QString());
}

tl::expected<int, StoreError> Context::changeBound(const QString& entity, const QString& sql,
                                                   const Binder& bind,
                                                   const std::optional<ObjectChange>& object)
{
    if (!m_ticket) {
        if (auto begun = begin(); !begun)
            return tl::unexpected(begun.error());
    }
    auto statement = preparedNative(sql);
    if (!statement)
        return tl::unexpected(afterFailure(statement.error()));
    if (auto fault = injectedFault(m_store->faults(), m_handle))
        return tl::unexpected(afterFailure(*fault));
    NativeStatement bound(*statement);
    bind(bound);
    const int stepped = sqlite3_step(*statement);
    std::optional<StoreError> error;
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        error = nativeError();
    // After a failure `sqlite3_changes` would still give the count of an earlier statement, so the
    // count is set to 0.
    const int rows = error ? 0 : sqlite3_changes(static_cast<sqlite3*>(m_handle));
    sqlite3_reset(*statement);
    // A reset keeps the bound values. Clearing them stops the cached statement from carrying one
    // call's values into the next.
    sqlite3_clear_bindings(*statement);
    if (error)
        return tl::unexpected(afterFailure(*error));
    noteChange(entity, rows, object);
    return rows;
}

tl::expected<void, StoreError> Context::selectBound(const QString& sql, const Binder& bind,
                                                    const NativeRowHandler& row)
{
    auto statement = preparedNative(sql);
    if (!statement)
        return tl::unexpected(afterFailure(statement.error()));
    if (auto fault = injectedFault(m_store->faults(), m_handle))
        return tl::unexpected(afterFailure(*fault));
    NativeStatement bound(*statement);
    bind(bound);
    std::optional<StoreError> error;
    while (true) {
        // Checked before each step, so a read can also fail midway. Rows already passed to `row`
        // are not taken back; the caller must treat them as partial when an error is returned.
        if (auto fault = injectedFault(m_store->faults(), m_handle)) {
            error = *fault;
            break;
        }
        const int stepped = sqlite3_step(*statement);
        if (stepped == SQLITE_DONE)
            break;
        if (stepped != SQLITE_ROW) {
            error = nativeError();
            break;
        }
        row(bound);
    }
    // A statement left open would pin its snapshot of the store.
    sqlite3_reset(*statement);
    sqlite3_clear_bindings(*statement);
    if (error)
        return tl::unexpected(afterFailure(*error));
    return {};
}

// The number means something only against an earlier one from the same connection. Values from two
// contexts, or from before and after a reopening, can't be compared.
tl::expected<qint64, StoreError> Context::dataVersion()
{
    qint64 version = -1;
    auto read = selectBound(
        QStringLiteral("PRAGMA data_version"), [](NativeStatement&) {},
        [&version](const NativeStatement& row) { version = row.int64(0); });
    if (!read)
        return tl::unexpected(read.error());
    return version;
}

tl::expected<void, StoreError> Context::select(const QString& sql, const QVariantList& arguments,
                                               const RowHandler& row)
{
    auto query = execute(sql, arguments);
    if (!query)
        return tl::unexpected(afterFailure(query.error()));
    while (true) {
        if (auto fault = injectedFault(m_store->faults(), m_handle)) {
            (*query)->finish();
            return tl::unexpected(afterFailure(*fault));
        }
        // `next` returns false both at the end of the rows and on an error; `lastError` below
        // tells the two apart. It is read before `finish`, which resets it.
        if (!(*query)->next())
            break;
        row(**query);
    }
    const QSqlError error = (*query)->lastError();
    // A statement left open would pin its snapshot of the store.
    (*query)->finish();
    if (error.isValid())
        return tl::unexpected(afterFailure(storeError(error)));
    return {};
}

tl::expected<void, StoreError> Context::fetch(const FetchRequest& request, const QStringList& columns,
                                              const RowHandler& row)
{
    return select(request.sql(columns), request.arguments(), row);
}

tl::expected<int, StoreError> Context::change(const QString& entity, const QString& sql,
                                              const QVariantList& arguments,
                                              const std::optional<ObjectChange>& object)
{
    if (!m_ticket) {
        if (auto begun = begin(); !begun)
            return tl::unexpected(begun.error());
    }
    auto query = execute(sql, arguments);
    if (!query)
        return tl::unexpected(afterFailure(query.error()));
    // A statement that matches nothing gives 0 and notes no change, but the transaction it opened
    // stays open until `save` or `rollback`.
    const int rows = (*query)->numRowsAffected();
    (*query)->finish();
    noteChange(entity, rows, object);
    return rows;
}

// The gate orders the contexts of this store among themselves, while SQLite's lock covers other
// connections and processes. The checks that can fail without the gate come first, so they have no
// ticket to give back.
tl::expected<void, StoreError> Context::begin()
{
    if (auto refused = m_store->writeRefusal())
        return tl::unexpected(*refused);
    if (auto opened = ensureOpen(); !opened)
        return tl::unexpected(opened.error());
    m_ticket = m_store->writeGate().acquire(m_store->busyTimeout());
    if (!m_ticket) {
        return tl::unexpected(StoreError{
            StoreError::Kind::busy, QStringLiteral("another context kept the store locked"), SQLITE_BUSY});
    }
    // IMMEDIATE takes the write lock now, so a later statement never fails for a lock held by another
    // process.
    auto begun = execute(QStringLiteral("BEGIN IMMEDIATE"), {});
    if (!begun) {
        // Without this, a failed BEGIN would leave `m_ticket` set, and later changes would run
        // with no transaction around them.
        m_store->writeGate().release(*m_ticket);
        m_ticket.reset();
        return tl::unexpected(begun.error());
    }
    (*begun)->finish();
    return {};
}

tl::expected<void, StoreError> Context::save()
{
    if (!m_ticket)
        return {};
    if (auto refused = m_store->writeRefusal()) {
        // Found damaged while these changes were pending: they are not written into it.
        rollback();
        return tl::unexpected(*refused);
    }
    auto committed = execute(QStringLiteral("COMMIT"), {});
    // A commit that fails because the store is busy leaves the transaction open and the ticket
    // held, so `save` can be called again.
    if (!committed)
        return tl::unexpected(afterFailure(committed.error()));
    (*committed)->finish();
    ++m_store->m_commits;
    // Copied because `endTransaction` clears both lists. The signals come after it, so a slot can
    // start a new change on this context without finding the old transaction still open.
    const QStringList entities = m_changedEntities;
    const ObjectChanges rows = m_changedRows;
    endTransaction();
    if (!entities.isEmpty()) {
        m_store->didSave(this, entities, rows);
        Q_EMIT objectsDidChange(entities);
        Q_EMIT objectRowsDidChange(rows);
    }
    return {};
}

void Context::rollback()
{
    if (!m_ticket)
        return;
    // If SQLite has already ended the transaction, a ROLLBACK would itself fail, and only the
    // ticket and the lists are left to clear.
    if (!transactionLost()) {
        if (auto rolledBack = execute(QStringLiteral("ROLLBACK"), {}))
            (*rolledBack)->finish();
        else if (!transactionLost())
            // Closing drops the transaction and its write lock for sure; the next use opens again.
            closeConnection();
    }
    endTransaction();
}

StoreError Context::afterFailure(StoreError error)
{
    // SQLite gives up the whole transaction on some errors, a failed read included; then it ends here too,
    // and the error says so, so a later change never runs outside a transaction.
    if (m_ticket && transactionLost()) {
        endTransaction();
        error.message += QLatin1StringView(" (the pending changes were rolled back)");
    }
    return error;
}

void Context::endTransaction()
{
    if (m_ticket)
        m_store->writeGate().release(*m_ticket);
    m_ticket.reset();
    m_changedEntities.clear();
    m_changedRows.clear();
}

bool Context::transactionLost() const
{
    // SQLite switches autocommit off at BEGIN and on again when the transaction ends, so nonzero
    // while a ticket is held means the transaction is gone. With no connection the answer is
    // false.
    return m_handle && sqlite3_get_autocommit(static_cast<sqlite3*>(m_handle)) != 0;
}

void Context::noteChange(const QString& entity, int rows, const std::optional<ObjectChange>& object)
{
    // Qt gives -1 when the row count is unknown, and that is treated like 0. Three changes to one
    // entity list its name once but are recorded three times in `m_changedRows`.
    if (rows <= 0)
        return;
    if (!m_changedEntities.contains(entity))
        m_changedEntities << entity;
    m_changedRows.record(entity, object);
}

// Passes on changes saved elsewhere by emitting this context's signals; its own pending changes
// and their lists are left alone.
void Context::mergeChanges(const QStringList& entities, const ObjectChanges& changes)
{
    Q_EMIT objectsDidChange(entities);
    Q_EMIT objectRowsDidChange(changes);
}

} // namespace kairu
