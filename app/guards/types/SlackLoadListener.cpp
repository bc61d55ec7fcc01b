/*
 * Counts signals and hands them to the current listener one queued call at a time. Both yield()
 * and listen() ask for a delivery, and each delivery asks for the next until the count is zero or
 * nobody listens. Replacement, cancellation, loss of the context and destruction all end a
 * listener through endListener(), which finishes its future.
 */
#include "app/guards/types/SlackLoadListener.h"

#include <QFutureWatcher>
#include <QPromise>

namespace kairu {

struct SlackLoadListener::Listener
{
    QPointer<QObject> context;
    std::function<void()> onSignal;
    QPromise<void> promise;
    QMetaObject::Connection contextGone;
    QFutureWatcher<void>* watcher = nullptr;
};

SlackLoadListener::SlackLoadListener(QObject* parent) : QObject(parent) {}

SlackLoadListener::~SlackLoadListener()
{
    endListener();
}

SlackLoadListener& SlackLoadListener::shared()
{
    // Never released: a signal raised late in the process's life still has somewhere to wait.
    static auto* const instance = new SlackLoadListener;
    return *instance;
}

void SlackLoadListener::yield()
{
    ++m_pending;
    scheduleDelivery();
}

QFuture<void> SlackLoadListener::listen(QObject* context, std::function<void()> onSignal)
{
    endListener();
    m_listener = std::make_unique<Listener>();
    Listener& listener = *m_listener;
    listener.context = context;
    listener.onSignal = std::move(onSignal);
    listener.promise.start();
    const QFuture<void> future = listener.promise.future();

    // Whoever holds the future stops listening by cancelling it.
    listener.watcher = new QFutureWatcher<void>(this);
    // Connected before setFuture() so that no cancellation is missed; the captured watcher ties
    // the signal to its own listener, not to a successor.
    connect(listener.watcher, &QFutureWatcherBase::canceled, this, [this, watcher = listener.watcher] {
        if (m_listener && m_listener->watcher == watcher)
            endListener();
    });
    listener.watcher->setFuture(future);
    if (context)
        listener.contextGone = connect(context, &QObject::destroyed, this, [this] { endListener(); });
    scheduleDelivery();
    return future;
}

void SlackLoadListener::scheduleDelivery()
{
    // At most one call is queued at a time. Three signals raised before anyone listens queue one
    // call on listen(), and each delivery queues the next as the count goes 3, 2, 1, 0.
    if (m_deliveryQueued || !m_listener || m_pending == 0)
        return;
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(this, &SlackLoadListener::deliverOne, Qt::QueuedConnection);
}

void SlackLoadListener::deliverOne()
{
    // Cleared first, so that a yield() or listen() made inside the callback can queue again.
    m_deliveryQueued = false;
    if (!m_listener || m_pending == 0)
        return;
    // A listener cancelled since the delivery was queued takes nothing; the signal waits for the next one.
    if (m_listener->promise.isCanceled() || m_listener->context.isNull()) {
        endListener();
        return;
    }
    --m_pending;
    // Copied because the callback may call listen() or otherwise end this listener, which destroys
    // the stored function while it runs. The count is already lowered by then.
    const std::function<void()> onSignal = m_listener->onSignal;
    onSignal();
    scheduleDelivery();
}

void SlackLoadListener::endListener()
{
    if (!m_listener)
        return;
    // Taken out of the member first, so a nested call finds no listener and returns.
    const std::unique_ptr<Listener> listener = std::move(m_listener);
    disconnect(listener->contextGone);
    listener->watcher->disconnect(this);
    // Deleted later because this may be running inside the watcher's own canceled signal.
    listener->watcher->deleteLater();
    listener->promise.finish();
}

} // namespace kairu
