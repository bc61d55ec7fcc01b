/*
 * Runs each timer command between two server syncs and answers through a future. The public
 * methods only wrap their command in a closure; `handleDoubleSyncWithServer()` holds the whole
 * sequence of sync, command, sync, snapshot and answer. Its steps are tied to `m_context`, which
 * fixes their thread and ends them when the service is destroyed.
 */
#include "app/engine/services/SessionTimerServiceWithRESTApi.h"

#include "app/engine/services/MainThreadCommand.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/sync/types/KairuSyncable.h"
#include "platform/time/WhenFinished.h"

#include <QPromise>

namespace kairu {

namespace {

using Promise = QPromise<SessionCommandResult>;

// The result has to be added first, since a finished promise takes no more results.
void finish(Promise& promise, SessionCommandResult result)
{
    promise.addResult(std::move(result));
    promise.finish();
}

} // namespace

// `m_context` belongs to the thread that runs this constructor, and commands called from other
// threads are queued to that thread.
SessionTimerServiceWithRESTApi::SessionTimerServiceWithRESTApi(
    std::shared_ptr<SessionTimerServicable> sessionTimerService,
    std::shared_ptr<SessionRunningStateManager> sessionRunningStateManager,
    std::shared_ptr<KairuSyncable> kairuSync)
    : m_sessionTimerService(std::move(sessionTimerService)),
      m_sessionRunningStateManager(std::move(sessionRunningStateManager)), m_kairuSync(std::move(kairuSync)),
      m_context(std::make_unique<QObject>())
{
}

// `m_context` is declared last and so destroyed first, while the services that its pending steps
// use are still held.
SessionTimerServiceWithRESTApi::~SessionTimerServiceWithRESTApi() = default;

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::handleDoubleSyncWithServer(Command command)
{
    // Shared because `QPromise` can only be moved, while several closures need it. If they are all
    // dropped before `finish()`, the promise is destroyed and its future is cancelled.
    auto promise = std::make_shared<Promise>();
    promise->start();
    QFuture<SessionCommandResult> answer = promise->future();
    QObject* context = m_context.get();

    auto run = [this, context, promise, command = std::move(command)] {
        whenFinished(m_kairuSync->syncWithServer(), context, [this, context, promise, command] {
            // Runs only now, so the command is validated against the state that the first sync
            // left behind.
            SessionCommandResult result = command(*m_sessionTimerService);
            if (!result) {
                finish(*promise, std::move(result));
                return;
            }
            whenFinished(m_kairuSync->syncWithServer(), context, [this, promise] {
                // Written before the promise finishes, so a caller that resumes on the answer
                // finds the snapshot already updated.
                m_sessionRunningStateManager->invalidateSessionRunningState();
                finish(*promise, {});
            });
        });
    };
    // On the main thread the first sync begins before this function returns; from elsewhere it
    // waits for the event loop.
    if (isOnMainThread())
        run();
    else
        QMetaObject::invokeMethod(context, std::move(run), Qt::QueuedConnection);
    return answer;
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::startSession(const StartSessionParams& params)
{
    // `params` is copied because the command runs after the first sync, when the caller's object
    // may be gone.
    return handleDoubleSyncWithServer([params](SessionTimerServicable& s) { return s.startSession(params); });
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::startPreviousSession()
{
    return handleDoubleSyncWithServer([](SessionTimerServicable& s) { return s.startPreviousSession(); });
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::stopWorking(const StopWorkingParams& payload)
{
    return handleDoubleSyncWithServer(
        [payload](SessionTimerServicable& s) { return s.stopWorking(payload); });
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::abandonSession()
{
    return handleDoubleSyncWithServer([](SessionTimerServicable& s) { return s.abandonSession(); });
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::incrementBy5()
{
    return handleDoubleSyncWithServer([](SessionTimerServicable& s) { return s.incrementBy5(); });
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::decrementBy5()
{
    return handleDoubleSyncWithServer([](SessionTimerServicable& s) { return s.decrementBy5(); });
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::repeatSession()
{
    return handleDoubleSyncWithServer([](SessionTimerServicable& s) { return s.repeatSession(); });
}

QFuture<SessionCommandResult>
SessionTimerServiceWithRESTApi::updateActiveSession(const UpdateActiveSessionParams& payload)
{
    return handleDoubleSyncWithServer(
        [payload](SessionTimerServicable& s) { return s.updateActiveSession(payload); });
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::skipBreathe()
{
    return handleDoubleSyncWithServer([](SessionTimerServicable& s) { return s.skipBreathe(); });
}

QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::startBreak(const TakeRestParams& payload)
{
    return handleDoubleSyncWithServer([payload](SessionTimerServicable& s) { return s.startBreak(payload); });
}

// Nothing about the state is captured here, so the toggle applies to whatever state the first sync
// leaves.
QFuture<SessionCommandResult> SessionTimerServiceWithRESTApi::togglePause()
{
    return handleDoubleSyncWithServer([](SessionTimerServicable& s) { return s.togglePause(); });
}

} // namespace kairu
