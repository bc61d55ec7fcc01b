#pragma once

#include "app/shell/types/ApplicationDelegate.h"

#include <QMetaObject>
#include <QObject>
#include <vector>

namespace kairu {

class AppState;
class AsyncSessionTimerServicable;
class Instrumentable;
class SessionMachineService;
class SleepSource;
class WebsocketManager;
class WorkspaceEvents;

// Carries out the user's choice for a running session when the computer goes to sleep
// (`whenMacGoesToSleepVariant`: nothing, abandon or finish it), and passes the wake on to the app. The sleep
// is held back until the command has been answered, so a finished session ends before the sleep instead of
// counting it as focus time. It watches from the forwarded launch until the forwarded termination.
class MacOSOnSleepHandler final : public QObject, public ApplicationDelegate
{
    Q_OBJECT

public:
    MacOSOnSleepHandler(AppState& state, SessionMachineService& store,
                        AsyncSessionTimerServicable& sessionTimerServiceWithRESTApi,
                        WebsocketManager& websocketManager, Instrumentable& instr, SleepSource& sleepSource,
                        WorkspaceEvents& workspaceEvents, QObject* parent = nullptr);
    ~MacOSOnSleepHandler() override;

    void applicationDidFinishLaunching() override;
    void applicationWillTerminate() override;

private:
    void systemWillSleep();
    void reactToSleep();

    AppState& m_state;
    [[maybe_unused]] SessionMachineService&
        m_store; // kept for the handler's life; the reaction never reads it
    AsyncSessionTimerServicable& m_sessionTimerServiceWithRESTApi;
    WebsocketManager& m_websocketManager;
    Instrumentable& m_instr;
    SleepSource& m_sleepSource;
    WorkspaceEvents& m_workspaceEvents;
    std::vector<QMetaObject::Connection> m_observers;
};

} // namespace kairu
