#pragma once

#include "app/engine/SessionTimerServicable.h"

#include <QObject>
#include <functional>
#include <memory>

namespace kairu {

class KairuSyncable;
class SessionRunningStateManager;

// The timer commands with the server kept in step: each command runs between two syncs (the first applies
// what other devices changed before the command is checked, the second sends what the command produced),
// then the running-session snapshot is written at once. A refused command returns its error after the
// first sync and skips the rest. Build it on the GUI thread; the commands may be called from any thread.
class SessionTimerServiceWithRESTApi final : public AsyncSessionTimerServicable
{
public:
    SessionTimerServiceWithRESTApi(std::shared_ptr<SessionTimerServicable> sessionTimerService,
                                   std::shared_ptr<SessionRunningStateManager> sessionRunningStateManager,
                                   std::shared_ptr<KairuSyncable> kairuSync);
    ~SessionTimerServiceWithRESTApi() override;

    QFuture<SessionCommandResult> startSession(const StartSessionParams& params) override;
    QFuture<SessionCommandResult> startPreviousSession() override;
    QFuture<SessionCommandResult> stopWorking(const StopWorkingParams& payload) override;
    QFuture<SessionCommandResult> abandonSession() override;
    QFuture<SessionCommandResult> incrementBy5() override;
    QFuture<SessionCommandResult> decrementBy5() override;
    QFuture<SessionCommandResult> repeatSession() override;
    QFuture<SessionCommandResult> updateActiveSession(const UpdateActiveSessionParams& payload) override;
    QFuture<SessionCommandResult> skipBreathe() override;
    QFuture<SessionCommandResult> startBreak(const TakeRestParams& payload) override;
    QFuture<SessionCommandResult> togglePause() override;

private:
    using Command = std::function<SessionCommandResult(SessionTimerServicable&)>;
    QFuture<SessionCommandResult> handleDoubleSyncWithServer(Command command);

    std::shared_ptr<SessionTimerServicable> m_sessionTimerService;
    std::shared_ptr<SessionRunningStateManager> m_sessionRunningStateManager;
    std::shared_ptr<KairuSyncable> m_kairuSync;
    // Owns the pending steps on the GUI thread; when this service goes, they go, and their callers see a
    // cancelled answer.
    std::unique_ptr<QObject> m_context;
};

} // namespace kairu
