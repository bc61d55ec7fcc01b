#pragma once

#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/Schema.h"
#include "platform/objectstore/StoreError.h"
#include "platform/objectstore/WriteGate.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <tl/expected.hpp>

class QSqlDatabase;

namespace kairu {

class Context;

// One SQLite store file shared by the contexts of this process (and by other processes). Opening
// brings its tables up to the schema; each context then opens its own connection on its own thread.
// A file that is not a store, or one written by a newer schema, is refused and left untouched.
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

    // Copies the store at `from` to the absent file `to` as one consistent snapshot (pending WAL
    // content included): written to a temporary file beside `to`, flushed, then renamed into place, so
    // `to` is either complete or absent. `from` is not changed.
    static tl::expected<void, StoreError> copyStoreFile(const QString& from, const QString& to,
                                                        FaultInjector* faults = nullptr);
    // Removes a store file, then its WAL and shared-memory files; false when one could not be removed. Stops
    // at the first failure, so a store file that stays keeps its WAL (and with it its latest commits).
    static bool removeStoreFiles(const QString& path, FaultInjector* faults = nullptr);

    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    QString path() const { return m_path; }
    std::chrono::milliseconds busyTimeout() const { return m_options.busyTimeout; }
    WriteGate& writeGate() { return m_gate; }
    FaultInjector* faults() const { return m_options.faults.get(); }

    // A new connection to the store for the calling thread, under `name` (Qt Sql keeps connections by name).
    tl::expected<QSqlDatabase, StoreError> openConnection(const QString& name) const;

private:
    friend class Context;
    ObjectStore(QString path, Options options) : m_path(std::move(path)), m_options(options) {}

    void attach(Context* context);
    void detach(Context* context);
    // Tells every other context, on its own thread, which entities `source` has just committed.
    void didSave(const Context* source, const QStringList& entities);

    QString m_path;
    Options m_options;
    WriteGate m_gate;
    QMutex m_contextsMutex;
    QList<Context*> m_contexts;
};

// Qt Sql needs a name per connection; this makes one that no other connection of the process uses.
QString uniqueConnectionName(const QString& prefix);
// The open connection's sqlite3*.
void* sqliteHandle(const QSqlDatabase& db);

} // namespace kairu
