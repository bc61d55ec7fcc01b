#pragma once

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/NativeStatement.h"
#include "platform/objectstore/ObjectChanges.h"
#include "platform/objectstore/StoreError.h"
#include "platform/objectstore/WriteGate.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPromise>
#include <QStringList>
#include <QThread>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <tl/expected.hpp>
#include <type_traits>

class QSqlQuery;
struct sqlite3_stmt;

namespace kairu {

class ObjectStore;

// One connection to the store, owned by the thread the object lives on; use it only there, or hand work
// to it with `perform`. The first change opens a write transaction; `save` commits it and `rollback`
// drops it. Reads on this context see its own pending changes; other contexts see them only after the
// save. After a save that changed rows, `objectsDidChange` and `objectRowsDidChange` are emitted on this
// context at once and on every other context of the store through its own event queue.
class Context : public QObject
{
    Q_OBJECT

public:
    using RowHandler = std::function<void(const QSqlQuery&)>;
    using Binder = std::function<void(NativeStatement&)>;
    using NativeRowHandler = std::function<void(const NativeStatement&)>;

    explicit Context(std::shared_ptr<ObjectStore> store, QObject* parent = nullptr);
    ~Context() override; // unsaved changes are dropped

    ObjectStore& store() const { return *m_store; }

    // Runs a read; `row` is called once per result row, with the query positioned on it. A read that fails
    // in a way that costs the open write transaction ends it, and the error says so.
    tl::expected<void, StoreError> select(const QString& sql, const QVariantList& arguments,
                                          const RowHandler& row);
    tl::expected<void, StoreError> fetch(const FetchRequest& request, const QStringList& columns,
                                         const RowHandler& row);
    // Runs an INSERT, UPDATE or DELETE on `entity` inside this context's write transaction (opened now if
    // needed) and gives the number of rows it changed; refused while the store is damaged. `object` names the
    // row the statement changes, so observers can read that row alone; without it the entity's rows are
    // unknown to them. A failing
    // statement leaves the rest of the transaction as it was, unless SQLite itself had to roll the
    // transaction back (then every pending change is gone, and the error says so).
    tl::expected<int, StoreError> change(const QString& entity, const QString& sql,
                                         const QVariantList& arguments,
                                         const std::optional<ObjectChange>& object = std::nullopt);
    // The same as `change` and `select`, with the values bound and read through SQLite's C API, for paths
    // that move many rows. The statement is prepared once per connection.
    tl::expected<int, StoreError> changeBound(const QString& entity, const QString& sql, const Binder& bind,
                                              const std::optional<ObjectChange>& object = std::nullopt);
    tl::expected<void, StoreError> selectBound(const QString& sql, const Binder& bind,
                                               const NativeRowHandler& row);
    // Commits the pending changes; with none, does nothing. On failure the changes stay pending, except when
    // the store was found damaged meanwhile: then they are dropped, as nothing is written into it.
    tl::expected<void, StoreError> save();
    void rollback();
    // SQLite's data version of this connection: it moves whenever another connection, of this process or
    // another, commits (not when this one does).
    tl::expected<qint64, StoreError> dataVersion();
    // True while a write transaction is open, even when its statements changed no row.
    bool hasChanges() const { return m_ticket.has_value(); }
    QStringList changedEntities() const { return m_changedEntities; }

    // Runs `block` on this context's thread: at once when called there, otherwise queued behind the
    // blocks handed over before it. The future carries what the block returns.
    template <class F> auto perform(F&& block) -> QFuture<std::invoke_result_t<std::decay_t<F>&>>;

Q_SIGNALS:
    void objectsDidChange(const QStringList& entities);
    // The same save, with the rows its writers named.
    void objectRowsDidChange(const kairu::ObjectChanges& changes);

private:
    friend class ObjectStore;
    void mergeChanges(const QStringList& entities, const ObjectChanges& changes);
    void noteChange(const QString& entity, int rows, const std::optional<ObjectChange>& object);

    tl::expected<void, StoreError> ensureOpen();
    tl::expected<QSqlQuery*, StoreError> prepared(const QString& sql);
    tl::expected<QSqlQuery*, StoreError> execute(const QString& sql, const QVariantList& arguments);
    tl::expected<sqlite3_stmt*, StoreError> preparedNative(const QString& sql);
    StoreError nativeError() const;
    tl::expected<void, StoreError> begin();
    StoreError afterFailure(StoreError error);
    void endTransaction();
    bool transactionLost() const;
    void closeConnection();

    std::shared_ptr<ObjectStore> m_store;
    QString m_connectionName;
    bool m_open = false;
    void* m_handle = nullptr; // the connection's sqlite3*
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QHash<QString, sqlite3_stmt*> m_nativeStatements;
    std::optional<WriteGate::Ticket> m_ticket;
    QStringList m_changedEntities;
    ObjectChanges m_changedRows;
};

template <class F> auto Context::perform(F&& block) -> QFuture<std::invoke_result_t<std::decay_t<F>&>>
{
    using Result = std::invoke_result_t<std::decay_t<F>&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    auto job = [promise, block = std::forward<F>(block)]() mutable {
        promise->start();
        if constexpr (std::is_void_v<Result>) {
            block();
        } else {
            promise->addResult(block());
        }
        promise->finish();
    };
    if (QThread::currentThread() == thread())
        job();
    else
        QMetaObject::invokeMethod(this, std::move(job), Qt::QueuedConnection);
    return future;
}

} // namespace kairu
