/*
 * Runs a session command on the application's thread and hands its result back as a future, which
 * is already finished when the caller is on that thread.
 */
#include "app/engine/services/MainThreadCommand.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThread>

namespace kairu {

bool isOnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

QFuture<SessionCommandResult> runCommandOnMainThread(std::weak_ptr<void> owner,
                                                     std::function<SessionCommandResult()> command)
{
    if (isOnMainThread())
        return QtFuture::makeReadyFuture(command());

    // Shared so that the promise outlives this function and stays alive until the queued call has
    // run.
    auto promise = std::make_shared<QPromise<SessionCommandResult>>();
    promise->start();
    QFuture<SessionCommandResult> future = promise->future();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [promise, owner = std::move(owner), command = std::move(command)] {
            // Checked when the call runs, not when it is queued.
            promise->addResult(owner.expired()
                                   ? SessionCommandResult(tl::unexpected(SessionTransitionError::general()))
                                   : command());
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

} // namespace kairu
