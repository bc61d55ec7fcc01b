#include "platform/objectstore/ObjectStore.h"

#include "platform/files/PrivateFile.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoreRecovery.h"
#include "platform/objectstore/StoreRunMarker.h"
#include "platform/objectstore/StoreSql.h"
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
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

namespace kairu {
namespace {

using storesql::run;

const QStringList kCompanions = {QStringLiteral("-wal"), QStringLiteral("-shm")};

QString lockPathOf(const QString& path)
{
    return path + QStringLiteral("-lock");
}

// A connection to `path` for one short job on this thread, closed and forgotten when it goes.
class ScopedConnection
{
public:
    ScopedConnection(const QString& path, bool readOnly)
        : m_name(uniqueConnectionName(QStringLiteral("kairu-store-open")))
    {
        auto db = storesql::openPlain(m_name, path, readOnly);
        if (db)
            m_db = *db;
        else
            m_error = db.error();
    }
    ~ScopedConnection()
    {
        if (m_db.isValid())
            m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    explicit operator bool() const { return !m_error; }
    QSqlDatabase& db() { return m_db; }
    const StoreError& error() const { return *m_error; }

private:
    QString m_name;
    QSqlDatabase m_db;
    std::optional<StoreError> m_error;
};

// The version and health of a store read without writing to it: a read-only connection never switches the
// journal, rolls anything back or checkpoints into the file. A rollback journal left by a crash cannot be
// undone read-only; then, and only then, SQLite's own recovery runs on an ordinary connection.
struct Probe
{
    int version = 0;
    std::optional<std::optional<QString>> damage; // the quick check's finding, when it ran
    std::optional<StoreError> checkError;
};

tl::expected<Probe, StoreError> probe(const QString& path, bool check, bool readOnlyOnly = false)
{
    for (const bool readOnly : {true, false}) {
        if (!readOnly && readOnlyOnly)
            break;
        ScopedConnection connection(path, readOnly);
        tl::expected<int, StoreError> version =
            connection ? storesql::userVersion(connection.db()) : tl::unexpected(connection.error());
        if (!version) {
            const int primary = version.error().sqliteCode & 0xff;
            if (readOnly &&
                (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_BUSY))
                continue;
            if (primary ==
                SQLITE_CORRUPT) // the header reads but the schema does not: damage, not a foreign file
                return Probe{0, std::optional<QString>(version.error().message), std::nullopt};
            return tl::unexpected(version.error());
        }
        Probe result{*version, std::nullopt, std::nullopt};
        if (check) {
            auto checked = storesql::quickCheck(connection.db());
            if (checked)
                result.damage = *checked;
            else
                result.checkError = checked.error();
        }
        return result;
    }
    return tl::unexpected(StoreError{StoreError::Kind::cannotOpen, QStringLiteral("cannot be read"), 0});
}

// A file operation, unless an injected fault stands in for its failure.
bool fileStep(FaultInjector* faults, const std::function<bool()>& step)
{
    return !injectedFault(faults) && step();
}

// Moves `from` to the absent `to`; false when `to` exists or the move failed.
bool renameNoReplace(const QString& from, const QString& to)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                       QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0;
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

ObjectStore::ObjectStore(QString path, Options options)
    : m_path(std::move(path)), m_options(std::move(options))
{
}

ObjectStore::~ObjectStore() = default;

tl::expected<std::shared_ptr<ObjectStore>, StoreError>
ObjectStore::open(const QString& path, const Schema& schema, Options options)
{
    const QFileInfo info(path);
    if (!fileStep(options.faults.get(), [&] { return privatefile::makeFolder(info.absolutePath()); })) {
        return tl::unexpected(
            StoreError{StoreError::Kind::cannotOpen,
                       QStringLiteral("cannot create the folder %1").arg(info.absolutePath()), 0});
    }
    std::shared_ptr<ObjectStore> store(new ObjectStore(info.absoluteFilePath(), std::move(options)));
    store->m_marker = std::make_unique<StoreRunMarker>(lockPathOf(store->m_path));
    auto prepared = store->prepare(schema);
    store->m_marker->share();
    if (!prepared) {
        StoreError error = prepared.error();
        if (error.kind == StoreError::Kind::failed)
            error.kind = StoreError::Kind::cannotOpen;
        error.message = path + QLatin1StringView(": ") + error.message;
        return tl::unexpected(error);
    }
    return store;
}

tl::expected<std::shared_ptr<ObjectStore>, StoreError>
ObjectStore::openReadOnly(const QString& path, const Schema& schema, Options options)
{
    const QFileInfo info(path);
    const auto refused = [&](StoreError::Kind kind, const QString& why) {
        return tl::unexpected(StoreError{kind, path + QLatin1StringView(": ") + why, 0});
    };
    if (!info.exists())
        return refused(StoreError::Kind::cannotOpen, QStringLiteral("there is no store"));
    if (info.size() == 0)
        return refused(StoreError::Kind::cannotOpen, QStringLiteral("the file is empty"));
    auto found = probe(info.absoluteFilePath(), false, true);
    if (!found)
        return refused(found.error().kind, found.error().message);
    if (found->damage)
        return refused(StoreError::Kind::damaged, **found->damage);
    if (found->version > schema.version()) {
        return refused(StoreError::Kind::newerSchema,
                       QStringLiteral("version %1, this program knows up to %2")
                           .arg(found->version)
                           .arg(schema.version()));
    }
    if (found->version < schema.version()) {
        // Only the app brings a store up to date; until it has, the tables are not the ones the reads expect.
        return refused(
            StoreError::Kind::cannotOpen,
            QStringLiteral("version %1 is older than %2").arg(found->version).arg(schema.version()));
    }
    std::shared_ptr<ObjectStore> store(new ObjectStore(info.absoluteFilePath(), std::move(options)));
    store->m_readOnly = true;
    return store;
}

tl::expected<void, StoreError> ObjectStore::prepare(const Schema& schema)
{
    const QFileInfo file(m_path);
    if (!file.exists()) {
        auto created = createNew(schema);
        if (!created)
            return tl::unexpected(created.error());
    } else if (file.size() == 0) {
        // SQLite would take it as a new store; only a file this program made is one, and it never leaves an
        // empty one behind.
        return tl::unexpected(StoreError{StoreError::Kind::cannotOpen,
                                         QStringLiteral("the file is empty and was not made by Kairu"), 0});
    }
    for (const QString& suffix : QStringList{QString()} + kCompanions)
        privatefile::restrictToOwner(m_path + suffix);

    const StoreRunMarker::State previous = m_marker->previous();
    const bool knownDamaged = previous == StoreRunMarker::State::damaged;
    auto first = probe(m_path, false);
    if (!first)
        return tl::unexpected(first.error());
    if (first->version > schema.version()) {
        return tl::unexpected(StoreError{StoreError::Kind::newerSchema,
                                         QStringLiteral("version %1, this program knows up to %2")
                                             .arg(first->version)
                                             .arg(schema.version()),
                                         0});
    }
    const bool checkNow = first->damage || knownDamaged || previous == StoreRunMarker::State::running ||
                          first->version < schema.version();
    if (checkNow && !first->damage) {
        auto checked = probe(m_path, true);
        if (!checked)
            return tl::unexpected(checked.error());
        first = checked;
    }
    if (first->checkError) {
        m_integrity.detail = first->checkError->localizedDescription();
    } else if (checkNow && first->damage && *first->damage) {
        damageFound(**first->damage, knownDamaged, &schema);
        if (m_integrity.state == StoreIntegrity::State::damaged)
            return {}; // served read-only: nothing is written into it
    } else if (checkNow) {
        m_integrity.state = StoreIntegrity::State::sound;
        if (knownDamaged)
            m_marker->set(StoreRunMarker::State::running); // repaired by someone meanwhile
    }

    ScopedConnection connection(m_path, false);
    if (!connection)
        return tl::unexpected(connection.error());
    auto mode = run(connection.db(), faults(), QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!mode)
        return tl::unexpected(mode.error());
    if (!mode->next() ||
        mode->value(0).toString().compare(QLatin1StringView("wal"), Qt::CaseInsensitive) != 0) {
        return tl::unexpected(StoreError{StoreError::Kind::cannotOpen,
                                         QStringLiteral("the store cannot use WAL journaling"), 0});
    }
    mode->finish();
    return storesql::migrate(connection.db(), schema, faults());
}

// Builds a new store beside the path and moves it into place only when complete, so that an empty or
// half-made file at the path is never one of ours. False when another process put its store there first.
tl::expected<bool, StoreError> ObjectStore::createNew(const Schema& schema)
{
    const QString temporary =
        m_path + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!fileStep(faults(), [&] { return privatefile::createEmpty(temporary); })) {
        return tl::unexpected(
            StoreError{StoreError::Kind::cannotOpen, QStringLiteral("cannot create %1").arg(temporary), 0});
    }
    tl::expected<void, StoreError> built;
    {
        ScopedConnection connection(temporary, false);
        if (!connection) {
            built = tl::unexpected(connection.error());
        } else {
            auto mode = run(connection.db(), faults(), QStringLiteral("PRAGMA journal_mode=WAL"));
            if (mode)
                mode->finish();
            built =
                mode ? storesql::migrate(connection.db(), schema, faults()) : tl::unexpected(mode.error());
        }
    }
    if (built &&
        !fileStep(faults(), [&] { return renameNoReplace(temporary, m_path) || QFileInfo::exists(m_path); }))
        built = tl::unexpected(StoreError{StoreError::Kind::cannotOpen,
                                          QStringLiteral("cannot move the new store into place"), 0});
    const bool placed = built && !QFileInfo::exists(temporary);
    if (!placed)
        removeStoreFiles(temporary);
    for (const QString& suffix : kCompanions) // closed cleanly: anything left holds nothing
        QFile::remove(temporary + suffix);
    if (!built)
        return tl::unexpected(built.error());
    return placed;
}

// Puts the rebuilt store in place of the damaged one. The damaged file's WAL goes with it (SQLite would
// apply it to the new file), and comes back if the damaged file cannot be replaced.
bool ObjectStore::replaceDamagedFile(const QString& rebuilt)
{
    auto move = [](const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    const QString wal = m_path + QStringLiteral("-wal");
    const QString parkedWal = rebuilt + QStringLiteral("-damaged-wal");
    const bool hadWal = QFileInfo::exists(wal);
    if (hadWal && !move(wal, parkedWal))
        return false;
    QFile::remove(m_path + QStringLiteral("-shm"));
    if (!move(rebuilt, m_path)) {
        if (hadWal)
            move(parkedWal, wal);
        return false;
    }
    QFile::remove(parkedWal);
    return true;
}

void ObjectStore::damageFound(const QString& detail, bool known, const Schema* repairWith)
{
    StoreIntegrity found;
    found.state = StoreIntegrity::State::damaged;
    found.detail = detail;
    found.newlyFound = !known;
    if (m_readOnly) { // the damage is the app's to keep aside and repair
        QMutexLocker lock(&m_integrityMutex);
        m_integrity = found;
        return;
    }
    if (!known) {
        // The damaged bytes stay available, whatever happens next.
        if (auto copy = privatefile::copyAside(m_path, {QStringLiteral("-wal")}))
            found.keptAside = *copy;
    }
    m_marker->set(StoreRunMarker::State::damaged);
    const bool keptSafe = known || !found.keptAside.isEmpty();
    if (repairWith && keptSafe && m_marker->first()) {
        const QString rebuilt =
            m_path + QStringLiteral(".recovered-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        auto recovered = recoverStore(m_path, rebuilt, *repairWith);
        if (recovered && replaceDamagedFile(rebuilt)) {
            found.state = StoreIntegrity::State::recovered;
            found.recoveredRows = *recovered;
            m_marker->set(StoreRunMarker::State::running);
        } else {
            removeStoreFiles(rebuilt);
        }
    }
    QMutexLocker lock(&m_integrityMutex);
    m_integrity = found;
}

StoreIntegrity ObjectStore::integrity() const
{
    QMutexLocker lock(&m_integrityMutex);
    return m_integrity;
}

std::optional<StoreError> ObjectStore::writeRefusal() const
{
    if (m_readOnly)
        return StoreError{StoreError::Kind::failed, QStringLiteral("the store is open for reading only"), 0};
    QMutexLocker lock(&m_integrityMutex);
    if (m_integrity.state != StoreIntegrity::State::damaged)
        return std::nullopt;
    return StoreError{StoreError::Kind::damaged,
                      m_integrity.detail + QLatin1StringView("; changes are not written into it"), 0};
}

StoreIntegrity ObjectStore::checkIntegrity()
{
    {
        QMutexLocker lock(&m_integrityMutex);
        if (m_integrity.state != StoreIntegrity::State::unchecked)
            return m_integrity;
    }
    auto checked = probe(m_path, true);
    if (!checked || checked->checkError) {
        QMutexLocker lock(&m_integrityMutex);
        m_integrity.detail = (checked ? *checked->checkError : checked.error()).localizedDescription();
        return m_integrity;
    }
    if (checked->damage && *checked->damage) {
        damageFound(**checked->damage, false, nullptr);
    } else {
        QMutexLocker lock(&m_integrityMutex);
        m_integrity.state = StoreIntegrity::State::sound;
    }
    return integrity();
}

tl::expected<QSqlDatabase, StoreError> ObjectStore::openConnection(const QString& name) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    if (m_readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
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
        // A page cache of 1 MB: a connection lives as long as the app, and SQLite's default of 2 MB each
        // stays held after one look through years of sessions. The file cache serves the pages beyond.
        QStringLiteral("PRAGMA cache_size = -1024"),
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
    // SQLite would copy an empty file as an empty store; only a file this program made is one.
    if (QFileInfo(from).size() == 0)
        return tl::unexpected(StoreError{StoreError::Kind::cannotOpen,
                                         QStringLiteral("%1 is empty and was not made by Kairu").arg(from),
                                         0});
    const QFileInfo target(to);
    if (!fileStep(faults, [&] { return privatefile::makeFolder(target.absolutePath()); })) {
        return tl::unexpected(
            StoreError{StoreError::Kind::failed,
                       QStringLiteral("cannot create the folder %1").arg(target.absolutePath()), 0});
    }
    const QString temporary = target.absoluteFilePath() + QLatin1StringView(".copy-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces);
    // VACUUM INTO takes an empty file: made here, it is private before a byte is written.
    if (!fileStep(faults, [&] { return privatefile::createEmpty(temporary); })) {
        return tl::unexpected(
            StoreError{StoreError::Kind::failed, QStringLiteral("cannot create %1").arg(temporary), 0});
    }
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

int ObjectStore::removeUnfinishedCopies(const QString& to)
{
    const QFileInfo target(to);
    const QDir folder = target.absoluteDir();
    int removed = 0;
    for (const QString& name :
         folder.entryList({target.fileName() + QStringLiteral(".copy-*")}, QDir::Files | QDir::Hidden))
        if (QFile::remove(folder.filePath(name)))
            ++removed;
    return removed;
}

bool ObjectStore::removeStoreFiles(const QString& path, FaultInjector* faults)
{
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-lock")}) {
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

void ObjectStore::didSave(const Context* source, const QStringList& entities, const ObjectChanges& changes)
{
    // Under the lock a context cannot be destroyed between the check and the post; a posted call to a
    // context destroyed later is dropped by Qt with it.
    QMutexLocker lock(&m_contextsMutex);
    for (Context* context : std::as_const(m_contexts)) {
        if (context == source)
            continue;
        QMetaObject::invokeMethod(
            context, [context, entities, changes] { context->mergeChanges(entities, changes); },
            Qt::QueuedConnection);
    }
}

} // namespace kairu
