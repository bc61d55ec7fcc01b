#include "platform/objectstore/StoreWorker.h"

#include "platform/objectstore/ObjectStore.h"

namespace kairu {

StoreWorker::StoreWorker(std::shared_ptr<ObjectStore> store, const QString& threadName)
    : m_thread(std::make_unique<QThread>()), m_context(new Context(std::move(store)))
{
    m_thread->setObjectName(threadName);
    m_context->moveToThread(m_thread.get());
    // Deferred deletes are run by the finishing thread itself, so the connection closes where it was opened.
    QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

StoreWorker::~StoreWorker()
{
    // Queued behind every job already handed over.
    QMetaObject::invokeMethod(
        m_context, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    m_thread->wait();
}

} // namespace kairu
