#pragma once

#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"

#include <QString>
#include <memory>

namespace kairu {

// The store as an extension sees it: the app's "Kairu.sqlite" opened for reading only, with its main context
// alone (no worker, nothing written, no migration, no move of an older store). A store that is missing, of
// another schema version or not readable gives no data: `context()` is null, the reason is logged when it
// changes, and the extension draws what it has. Each `context()` asked while there is none opens the store
// again (for reading only: nothing is made, written or moved), so the app's first session, an update's
// migration or a lock let go shows at the next read. Build and use it on the GUI thread.
class ReadOnlyDataController
{
public:
    explicit ReadOnlyDataController(const QString& storePath);
    ReadOnlyDataController(const QString& storePath, ObjectStore::Options options);
    ~ReadOnlyDataController();
    ReadOnlyDataController(const ReadOnlyDataController&) = delete;
    ReadOnlyDataController& operator=(const ReadOnlyDataController&) = delete;

    // The process's instance over the app group's store, made on first use.
    static ReadOnlyDataController& shared();

    QString storePath() const { return m_storePath; }
    // The read-only main context; null while the store gives no data.
    Context* context() const;

private:
    void open() const;

    QString m_storePath;
    ObjectStore::Options m_options;
    // Opened on demand, so a reader with a const reference finds a store that appeared later.
    mutable QString m_lastRefusal;
    mutable std::shared_ptr<ObjectStore> m_store;
    mutable std::unique_ptr<Context> m_context;
};

} // namespace kairu
