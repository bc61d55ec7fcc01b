/*
 * Runs effects as queued tasks on the runner's thread and ends them together with the runner. Each
 * task has a promise, kept as a future in one list, while the work its handler returns is kept in
 * a second list. Cancelling goes through both lists and then disconnects the subscriptions.
 */
#include "app/model/statemachine/StateMachineServiceBase.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThread>
#include <memory>

namespace kairu {

Q_LOGGING_CATEGORY(lcStateMachine, "kairu.statemachine")

StateMachineServiceBase::StateMachineServiceBase(QObject* parent) : QObject(parent) {}

StateMachineServiceBase::~StateMachineServiceBase()
{
    cancelAll();
}

void StateMachineServiceBase::reset()
{
    cancelAll();
}

void StateMachineServiceBase::cancelAll()
{
    for (QFuture<void>& task : m_tasks)
        task.cancel();
    for (QFuture<void>& work : m_work)
        work.cancel();
    for (const QMetaObject::Connection& connection : std::as_const(m_cancellables))
        QObject::disconnect(connection);
}

void StateMachineServiceBase::announceState(const QString& caseName)
{
    Q_EMIT stateChanged();
    qCInfo(lcStateMachine).noquote() << "STATE CHANGED" << caseName;
}

void StateMachineServiceBase::startEffect(std::function<QFuture<void>()> handler)
{
    Q_ASSERT(QThread::currentThread() == thread());
    pruneFinishedTasks();

    // Shared because the lambdas holding it must be copyable and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_tasks.append(promise->future());

    // Queued, so `send` returns before any handler runs; dropped with this object if it goes first
    // (the promise then ends as cancelled).
    QMetaObject::invokeMethod(
        this,
        [this, promise, handler = std::move(handler)] {
            auto finishTask = [this, promise] {
                promise->finish();
                pruneFinishedTasks();
            };
            // Cancelled while still queued: the handler is not run, but the promise is finished so
            // that the task can be pruned.
            if (promise->isCanceled()) {
                finishTask();
                return;
            }
            QFuture<void> work = handler();
            if (work.isFinished() || work.isCanceled()) {
                finishTask();
                return;
            }
            m_work.append(work);
            // A watcher rather than a continuation: it dies with this object, so nothing calls back into
            // a destroyed runner.
            auto* watcher = new QFutureWatcher<void>(this);
            connect(watcher, &QFutureWatcherBase::finished, this, [watcher, finishTask] {
                watcher->deleteLater();
                finishTask();
            });
            // A cancelled future may not have finished yet, so the task ends on cancellation
            // without waiting for the work to stop.
            connect(watcher, &QFutureWatcherBase::canceled, this, finishTask);
            watcher->setFuture(work);
        },
        Qt::QueuedConnection);
}

void StateMachineServiceBase::pruneFinishedTasks()
{
    // A cancelled task stays listed until its promise finishes, whereas cancelled work is dropped
    // at once.
    m_tasks.removeIf([](const QFuture<void>& task) { return task.isFinished(); });
    m_work.removeIf([](const QFuture<void>& work) { return work.isFinished() || work.isCanceled(); });
}

} // namespace kairu
