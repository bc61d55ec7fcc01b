#pragma once

#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/ObjectChanges.h"
#include "platform/objectstore/Schema.h"
#include "platform/objectstore/StoreError.h"
#include "platform/objectstore/StoreIntegrity.h"
#include "platform/objectstore/WriteGate.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

class QSqlDatabase;

namespace kairu {

class Context;
class StoreRunMarker;

// One SQLite store file shared by the contexts of this process (and by other processes). Opening
// brings its tables up to the schema; each context then opens its own connection on its own thread.
// A file that is not a store, one written by a newer schema, or an empty file this program did not make is
// refused and left untouched: its version is read before anything is written. A new store is built under a
// temporary name and moved into place complete. The store, its "-wal", "-shm" and "-lock" files and the
// folders made for them are private to the user (0600, 0700).
//
// Damage inside the file is found by SQLite's quick check: checkIntegrity() runs it (on the store's worker,
// so that the first window is not delayed); opening runs it at once when the last process did not close the
// store cleanly, when the store was found damaged before, or when schema steps are about to be written. A
// damaged store is copied aside byte for byte ("<file>.corrupt", with its "-wal") and nothing more is
// written into it. When it is found at opening and no other process has the store open, it is replaced by
// a new store holding every row that can still be read; otherwise that happens at the next such opening,
// and until then the damaged store serves reads only.
class ObjectStore
{
public:
    struct Options
    {
        std::chrono::milliseconds busyTimeout{5000};
        // Tests only: makes chosen statements, commits and file operations of this store fail.
        std::shared_ptr<FaultInjector> faults{};
    };

    static tl::expected<std::shared_ptr<ObjectStore>, StoreError> open(const QString& path,
                                                                       const Schema& schema, Options options);
    static tl::expected<std::shared_ptr<ObjectStore>, StoreError> open(const QString& path,
                                                                       const Schema& schema)
    {
        return open(path, schema, Options{});
    }

    // Opens the store for reading only, as another program's extension does: nothing is made, migrated,
    // checkpointed or marked, and every connection is read-only. A missing file, a file of another schema
    // version (older or newer) or one that is not a store is refused; damage inside the file shows as
    // errors of the reads that meet it.
    static tl::expected<std::shared_ptr<ObjectStore>, StoreError>
    openReadOnly(const QString& path, const Schema& schema, Options options);

    // Copies the store at `from` to the absent file `to` as one consistent snapshot (pending WAL
    // content included): written to a temporary file beside `to`, flushed, then renamed into place, so
    // `to` is either complete or absent. `from` is not changed.
    static tl::expected<void, StoreError> copyStoreFile(const QString& from, const QString& to,
                                                        FaultInjector* faults = nullptr);
    // Removes the temporary files of copies to `to` that never finished (the copying process ended
    // before its rename). Only call it once `to` exists: no copy to it can be under way then. Gives how
    // many went.
    static int removeUnfinishedCopies(const QString& to);
    // Removes a store file, then its WAL, shared-memory and lock files; false when one could not be removed.
    // Stops at the first failure, so a store file that stays keeps its WAL (and with it its latest commits).
    static bool removeStoreFiles(const QString& path, FaultInjector* faults = nullptr);

    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    QString path() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    std::chrono::milliseconds busyTimeout() const { return m_options.busyTimeout; }
    WriteGate& writeGate() { return m_gate; }
    FaultInjector* faults() const { return m_options.faults.get(); }

    // A new connection to the store for the calling thread, under `name` (Qt Sql keeps connections by name).
    tl::expected<QSqlDatabase, StoreError> openConnection(const QString& name) const;

    // Runs the quick check on the calling thread, once; later calls give the first result. A damaged store
    // is kept aside and stops taking writes.
    StoreIntegrity checkIntegrity();
    StoreIntegrity integrity() const;
    // Nothing, or why changes are refused (the store is damaged).
    std::optional<StoreError> writeRefusal() const;
    // How many transactions the contexts of this process have committed so far.
    quint64 commitCount() const { return m_commits.load(); }

private:
    friend class Context;
    ObjectStore(QString path, Options options);

    tl::expected<void, StoreError> prepare(const Schema& schema);
    tl::expected<bool, StoreError> createNew(const Schema& schema);
    void damageFound(const QString& detail, bool known, const Schema* repairWith);
    bool replaceDamagedFile(const QString& rebuilt);

    void attach(Context* context);
    void detach(Context* context);
    // Tells every other context, on its own thread, which entities `source` has just committed.
    void didSave(const Context* source, const QStringList& entities, const ObjectChanges& changes);

    QString m_path;
    Options m_options;
    bool m_readOnly = false;
    std::atomic<quint64> m_commits{0};
    WriteGate m_gate;
    QMutex m_contextsMutex;
    QList<Context*> m_contexts;
    std::unique_ptr<StoreRunMarker> m_marker;
    mutable QMutex m_integrityMutex;
    StoreIntegrity m_integrity;
};

// Qt Sql needs a name per connection; this makes one that no other connection of the process uses.
QString uniqueConnectionName(const QString& prefix);
// The open connection's sqlite3*.
void* sqliteHandle(const QSqlDatabase& db);

} // namespace kairu
