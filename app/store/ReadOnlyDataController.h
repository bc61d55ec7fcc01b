#pragma once

#include "platform/objectstore/Context.h"
#include "platform/objectstore/ObjectStore.h"

#include <QString>
#include <memory>

namespace kairu {

// The store as an extension sees it: the app's "Kairu.sqlite" opened for reading only, with its main context
// alone (no worker, nothing written, no migration, no move of an older store). A store that is missing, of
// another schema version or not readable gives no data: `context()` is null, the reason is logged once, and
// the extension draws what it has. Build and use it on the GUI thread.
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
    // The read-only main context; null when the store gave no data.
    Context* context() const { return m_context.get(); }

private:
    QString m_storePath;
    std::shared_ptr<ObjectStore> m_store;
    std::unique_ptr<Context> m_context;
};

} // namespace kairu
