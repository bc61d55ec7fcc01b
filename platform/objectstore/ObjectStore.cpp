#include "platform/objectstore/ObjectStore.h"

#include "platform/objectstore/Context.h"
#include "platform/objectstore/UnicodeFunctions.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <atomic>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace kairu {
namespace {

// Runs one statement on `db`; the error, when there is one, as a StoreError.
tl::expected<QSqlQuery, StoreError> run(QSqlDatabase& db, FaultInjector* faults, const QString& sql,
                                        const QVariantList& arguments = {})
{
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

// A file operation, unless an injected fault stands in for its failure.
bool fileStep(FaultInjector* faults, const std::function<bool()>& step)
{
    return !injectedFault(faults) && step();
}

tl::expected<void, StoreError> migrate(QSqlDatabase& db, const Schema& schema, FaultInjector* faults)
{
    // IMMEDIATE: two processes opening a new store at once must not both create the tables.
    if (auto begun = run(db, faults, QStringLiteral("BEGIN IMMEDIATE")); !begun)
        return tl::unexpected(begun.error());
    auto fail = [&](StoreError error) -> tl::expected<void, StoreError> {
        // When even the rollback fails, closing the connection drops the transaction.
        run(db, faults, QStringLiteral("ROLLBACK"));
        return tl::unexpected(std::move(error));
    };
    auto versionQuery = run(db, faults, QStringLiteral("PRAGMA user_version"));
    if (!versionQuery)
        return fail(versionQuery.error());
    const int stored = versionQuery->next() ? versionQuery->value(0).toInt() : 0;
    versionQuery->finish();
    if (stored > schema.version()) {
        return fail(StoreError{
            StoreError::Kind::newerSchema,
            QStringLiteral("version %1, this program knows up to %2").arg(stored).arg(schema.version()), 0});
    }
    for (int step = stored; step < schema.version(); ++step) {
        for (const QString& statement : schema.steps.at(step)) {
            if (auto done = run(db, faults, statement); !done)
                return fail(done.error());
        }
    }
    if (stored < schema.version()) {
        // PRAGMA takes no bound value; the number is ours.
        if (auto set = run(db, faults, QStringLiteral("PRAGMA user_version = %1").arg(schema.version()));
            !set)
            return fail(set.error());
    }
    if (auto committed = run(db, faults, QStringLiteral("COMMIT")); !committed)
        return fail(committed.error());
    return {};
}

} // namespace

QString uniqueConnectionName(const QString& prefix)
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("%1-%2").arg(prefix).arg(++counter);
}

void* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    return handle.isValid() ? *static_cast<void* const*>(handle.constData()) : nullptr;
}

tl::expected<std::shared_ptr<ObjectStore>, StoreError>
ObjectStore::open(const QString& path, const Schema& schema, Options options)
{
    const QFileInfo info(path);
    if (!fileStep(options.faults.get(), [&] { return QDir().mkpath(info.absolutePath()); })) {
        return tl::unexpected(
            StoreError{StoreError::Kind::cannotOpen,
                       QStringLiteral("cannot create the folder %1").arg(info.absolutePath()), 0});
    }
    std::shared_ptr<ObjectStore> store(new ObjectStore(info.absoluteFilePath(), options));
    const QString name = uniqueConnectionName(QStringLiteral("kairu-store-open"));
    tl::expected<void, StoreError> result;
    {
        auto db = store->openConnection(name);
        if (!db) {
            result = tl::unexpected(db.error());
        } else {
            auto mode = run(*db, options.faults.get(), QStringLiteral("PRAGMA journal_mode=WAL"));
            if (!mode) {
                result = tl::unexpected(mode.error());
            } else if (!mode->next() || mode->value(0).toString().compare(QLatin1StringView("wal"),
                                                                          Qt::CaseInsensitive) != 0) {
                result = tl::unexpected(StoreError{StoreError::Kind::cannotOpen,
                                                   QStringLiteral("the store cannot use WAL journaling"), 0});
            } else {
                mode->finish();
                result = migrate(*db, schema, options.faults.get());
            }
            db->close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!result) {
        StoreError error = result.error();
        if (error.kind == StoreError::Kind::failed)
            error.kind = StoreError::Kind::cannotOpen;
        error.message = path + QLatin1StringView(": ") + error.message;
        return tl::unexpected(error);
    }
    return store;
}

tl::expected<QSqlDatabase, StoreError> ObjectStore::openConnection(const QString& name) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    if (!db.open())
        return tl::unexpected(storeError(db.lastError(), StoreError::Kind::cannotOpen));
    if (!registerUnicodeFunctions(db)) {
        db.close();
        return tl::unexpected(StoreError{StoreError::Kind::cannotOpen,
                                         QStringLiteral("cannot register the text functions"), 0});
    }
    const QStringList pragmas = {
        QStringLiteral("PRAGMA busy_timeout = %1").arg(m_options.busyTimeout.count()),
        // Every commit reaches the disk; a crash or power cut never loses a saved session.
        QStringLiteral("PRAGMA synchronous = FULL"),
        QStringLiteral("PRAGMA foreign_keys = ON"),
    };
    for (const QString& pragma : pragmas) {
        if (auto done = run(db, faults(), pragma); !done) {
            db.close();
            StoreError error = done.error();
            error.kind = StoreError::Kind::cannotOpen;
            return tl::unexpected(error);
        }
    }
    return db;
}

tl::expected<void, StoreError> ObjectStore::copyStoreFile(const QString& from, const QString& to,
                                                          FaultInjector* faults)
{
    if (QFileInfo::exists(to))
        return tl::unexpected(
            StoreError{StoreError::Kind::failed, QStringLiteral("%1 already exists").arg(to), 0});
    if (!QFileInfo(from).isFile())
        return tl::unexpected(
            StoreError{StoreError::Kind::cannotOpen, QStringLiteral("%1 is missing").arg(from), 0});
    const QFileInfo target(to);
    if (!fileStep(faults, [&] { return QDir().mkpath(target.absolutePath()); })) {
        return tl::unexpected(
            StoreError{StoreError::Kind::failed,
                       QStringLiteral("cannot create the folder %1").arg(target.absolutePath()), 0});
    }
    const QString temporary = target.absoluteFilePath() + QLatin1StringView(".copy-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString name = uniqueConnectionName(QStringLiteral("kairu-store-copy"));
    tl::expected<void, StoreError> result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(from);
        // Read-only: copying never changes the old store.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            result = tl::unexpected(storeError(db.lastError(), StoreError::Kind::cannotOpen));
        } else {
            // A consistent snapshot of the store with its WAL content folded in.
            auto copied = run(db, faults, QStringLiteral("VACUUM INTO ?"), {temporary});
            if (!copied)
                result = tl::unexpected(copied.error());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (result) {
        // VACUUM INTO does not flush its output; the rename must only ever expose a complete file.
        const bool flushed = fileStep(faults, [&] {
            QFile file(temporary);
            return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
        });
        if (!flushed)
            result = tl::unexpected(
                StoreError{StoreError::Kind::failed, QStringLiteral("cannot flush the copy"), 0});
        else if (!fileStep(faults, [&] {
                     return std::rename(QFile::encodeName(temporary).constData(),
                                        QFile::encodeName(to).constData()) == 0;
                 }))
            result = tl::unexpected(
                StoreError{StoreError::Kind::failed, QStringLiteral("cannot rename the copy"), 0});
    }
    if (!result && QFileInfo::exists(temporary) &&
        !fileStep(faults, [&] { return QFile::remove(temporary); }))
        qWarning().noquote() << "The unfinished copy" << temporary << "could not be removed";
    return result;
}

bool ObjectStore::removeStoreFiles(const QString& path, FaultInjector* faults)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString file = path + suffix;
        if (QFileInfo::exists(file) && !fileStep(faults, [&] { return QFile::remove(file); }))
            return false;
    }
    return true;
}

void ObjectStore::attach(Context* context)
{
    QMutexLocker lock(&m_contextsMutex);
    m_contexts.append(context);
}

void ObjectStore::detach(Context* context)
{
    QMutexLocker lock(&m_contextsMutex);
    m_contexts.removeAll(context);
}

void ObjectStore::didSave(const Context* source, const QStringList& entities)
{
    // Under the lock a context cannot be destroyed between the check and the post; a posted call to a
    // context destroyed later is dropped by Qt with it.
    QMutexLocker lock(&m_contextsMutex);
    for (Context* context : std::as_const(m_contexts)) {
        if (context == source)
            continue;
        QMetaObject::invokeMethod(
            context, [context, entities] { context->mergeChanges(entities); }, Qt::QueuedConnection);
    }
}

} // namespace kairu
