#include "app/store/ReadOnlyDataController.h"

#include "app/store/DataController.h"
#include "app/store/StoreSchema.h"

#include <QLoggingCategory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcReadOnlyStore, "kairu.store.readonly")
}

ReadOnlyDataController::ReadOnlyDataController(const QString& storePath)
    : ReadOnlyDataController(storePath, ObjectStore::Options{})
{
}

ReadOnlyDataController::ReadOnlyDataController(const QString& storePath, ObjectStore::Options options)
    : m_storePath(storePath)
{
    auto store = ObjectStore::openReadOnly(storePath, kairuStoreSchema(), std::move(options));
    if (!store) {
        qCInfo(lcReadOnlyStore).noquote() << "No sessions to show:" << store.error().localizedDescription();
        return;
    }
    m_store = *store;
    m_context = std::make_unique<Context>(m_store);
}

ReadOnlyDataController::~ReadOnlyDataController() = default;

ReadOnlyDataController& ReadOnlyDataController::shared()
{
    static ReadOnlyDataController instance(DataController::appGroupURL());
    return instance;
}

} // namespace kairu
