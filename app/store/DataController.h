#pragma once

#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"
#include "platform/objectstore/StoreError.h"
#include "platform/objectstore/StoreWorker.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <tl/expected.hpp>

namespace kairu {

// The store of the process: "Kairu.sqlite" in the app-group container, shared with the extensions, with
// its main context (GUI thread) and its one background context (on the store's worker thread). Build it on
// the GUI thread. A store that cannot be opened stops the process; the file is never deleted or replaced.
//
// The store's quick check is the worker's first job, so the first window never waits for it (opening runs
// it itself after an unclean shutdown). Damage this process finds is reported once: the usage event
// "DataController damaged" (property "error") and the log. A damaged store is kept aside and takes no more
// changes; it is rebuilt from what can still be read at the next start (at once when opening found it).
class DataController
{
public:
    // Opens the store at `storePath`. When only `oldStorePath` holds a store, it is first copied into place
    // and then removed; if the copy fails, the old store is opened instead and the move is tried again on the
    // next start.
    DataController(const QString& storePath, const QString& oldStorePath, ObjectStore::Options options = {});
    ~DataController();
    DataController(const DataController&) = delete;
    DataController& operator=(const DataController&) = delete;

    // The process's instance over appGroupURL(), made on first use (on the GUI thread).
    static DataController& shared();
    // Closes the process's instance while the application object still exists: its worker thread is stopped
    // through its event queue, which a static's destruction after `main` would wait for in vain. The program
    // calls it last; the store is not used after that.
    static void closeShared();
    // "Kairu.sqlite" in the app-group container.
    static QString appGroupURL();
    // Where the store lived before it moved into the app group: the app's own data folder.
    static QString oldStoreURL();
    static const QList<int>& emptyDayArray();
    static const QString& initialRowHighlightString();

    // The path actually opened (the old store while a move is pending).
    QString storePath() const { return m_store->path(); }
    Context& context() const { return *m_context; }
    // Lives on the worker thread: use it only inside `worker().run(…)` or its `perform`.
    Context& backgroundContext() const { return m_worker->context(); }
    StoreWorker& worker() const { return *m_worker; }

    // The quick check's result; work that writes at start-up (the data migration) starts after it.
    QFuture<StoreIntegrity> integrityChecked() const { return m_integrity; }

    // Saves the background context, then (queued, without waiting) the main context. Failures are logged.
    void synchronize();
    // Saves the main context when it has changes.
    tl::expected<void, StoreError> saveContext();
    // Deletes every session ("SessionTask") and the field versions of every edit ("EventFieldVersion"), for
    // the log to be replayed; in one transaction on the background context.
    QFuture<tl::expected<void, StoreError>> resetBaseEntity();
    // Deletes every session and every event row ("EventStore", "EventSourceDB", "EventSourceDBPending",
    // "EventFieldVersion") in one transaction.
    QFuture<tl::expected<void, StoreError>> resetAllEntity();

    // Receives the "DataController crash" usage event (property "error") just before a store that cannot be
    // opened stops the process, and "DataController damaged" (property "error") when damage is found; the
    // composition root points it at the crash and usage reporter.
    using UsageEventSink = std::function<void(const QString& name, const QVariantMap& properties)>;
    static void setLoadFailureReporter(UsageEventSink sink);

    // Copies the store at `oldPath` to the absent `newPath`, then removes the old one; true when `newPath`
    // now holds it. An old store that cannot be removed stays whole and is logged.
    static bool moveOldStore(const QString& oldPath, const QString& newPath, FaultInjector* faults = nullptr);

private:
    QFuture<tl::expected<void, StoreError>> resetEntities(QStringList entityNames);

    std::shared_ptr<ObjectStore> m_store;
    std::unique_ptr<Context> m_context;
    std::unique_ptr<StoreWorker> m_worker;
    QFuture<StoreIntegrity> m_integrity;
};

} // namespace kairu
