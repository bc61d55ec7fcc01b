/*
 * Opens the store for reading on construction and, while that has not worked, again at each
 * request for the context. Once a context exists it is kept and handed out without another open.
 */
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
    : m_storePath(storePath), m_options(std::move(options))
{
    open();
}

// The pointer stays owned by this controller, so callers must not delete it or use it after the
// controller is gone.
Context* ReadOnlyDataController::context() const
{
    if (!m_context)
        open();
    return m_context.get();
}

void ReadOnlyDataController::open() const
{
    auto store = ObjectStore::openReadOnly(m_storePath, kairuStoreSchema(), m_options);
    if (!store) {
        // Asked again at every read while it stays so: said once per reason, not per read.
        if (const QString reason = store.error().localizedDescription(); reason != m_lastRefusal) {
            qCInfo(lcReadOnlyStore).noquote() << "No sessions to show:" << reason;
            m_lastRefusal = reason;
        }
        return;
    }
    if (!m_lastRefusal.isEmpty())
        qCInfo(lcReadOnlyStore).noquote() << "The store can be read now:" << m_storePath;
    m_store = *store;
    // Set last, since its presence is what marks the store as open; a refused open returns earlier
    // and leaves it null. It is declared after m_store, so it is also destroyed first.
    m_context = std::make_unique<Context>(m_store);
}

ReadOnlyDataController::~ReadOnlyDataController() = default;

ReadOnlyDataController& ReadOnlyDataController::shared()
{
    // The path is read once, at the first call; later calls reuse the same instance.
    static ReadOnlyDataController instance(DataController::appGroupURL());
    return instance;
}

} // namespace kairu
