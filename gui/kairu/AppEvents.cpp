// What the composition root does on the application's events: the window's creation, the app coming to the
// front, the notification centre's delegate, a push device token and the desktop's shortcut backend.
#include "app/account/AuthMachineService.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/TokenStore.h"
#include "app/account/types/LiveActivityManagable.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/notify/NotificationManager.h"
#include "app/notify/types/UserNotificationCenter.h"
#include "app/settings/SessionNotification.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/GlobalShortcutSettings.h"
#include "app/shell/MacKeyboardShortcutManager.h"
#include "app/shell/types/WindowManagable.h"
#include "app/store/ProjectService.h"
#include "app/sync/WebsocketManager.h"
#include "gui/kairu/App.h"
#include "platform/shortcuts/GlobalShortcutBackend.h"
#include "platform/time/WhenFinished.h"

namespace kairu {

void App::initializeAfterWindowIsCreated()
{
    m_appState->initializeUIPreference();
}

// Sets up the shortcuts asynchronously: the manager is built only when the backend's future
// finishes, so until then the settings have no manager from this call. `windowManager` is captured
// by value and so lives at least as long as the callback.
void App::startKeyboardShortcuts(std::shared_ptr<WindowManagable> windowManager)
{
    // Without a factory a ready future with the null backend stands in, so both cases go through
    // the same callback below.
    auto backend = m_platform.globalShortcutBackend
                       ? m_platform.globalShortcutBackend()
                       : QtFuture::makeReadyFuture<std::shared_ptr<GlobalShortcutBackend>>(
                             std::make_shared<NullGlobalShortcutBackend>());
    whenFinished(backend, m_context.get(),
                 [this, windowManager](const QFuture<std::shared_ptr<GlobalShortcutBackend>>& chosen) {
                     // A future that was cancelled or failed holds no result, and `result()` may
                     // not be called on it. That case and a null backend both end up with the null
                     // backend.
                     const auto made = chosen.resultCount() > 0 ? chosen.result() : nullptr;
                     m_keyboardShortcutManager = std::make_unique<MacKeyboardShortcutManager>(
                         MacKeyboardShortcutManager::Services{
                             *m_sessionTimerService, *m_instr, windowManager, *m_appState, *m_sessionMachine,
                             *m_idleViewModel, *m_appState, *m_miniPlayerViewModel, *m_featureFlagManager,
                             *m_projectService, *m_appState},
                         made ? made : std::make_shared<NullGlobalShortcutBackend>(), m_defaults);
                     // The settings receive a plain pointer while `m_keyboardShortcutManager`
                     // keeps ownership, so whoever replaces the manager must hand over the new one
                     // as well.
                     m_globalShortcutSettings->setManager(m_keyboardShortcutManager.get());
                 });
}

void App::setNotificationDelegateTo(UserNotificationCenterDelegate* delegate)
{
    m_platform.notificationCenter->setDelegate(delegate);
}

// Refreshes what may have changed while the app was in the background. The day check that
// `subscribeToDayChange` hangs on the screen-focus signal is a queued connection, so it runs after
// this method has returned.
void App::onScreenFocus()
{
    SessionNotification::shared().post(SessionNotificationName::OnScreenFocus);
    runQueued([this] { m_notificationManager->reinvalidate(); });
    m_authMachineService->invalidateUserDataPeriodically();
    m_calendarManager->invalidateCalendarAuthorizationStatus();
    // Without a server the channel is never readied, so there is nothing to connect. No token is
    // passed here; the sign-in subscription sends it when it changes.
    if (m_networkManager->hasServer())
        m_websocketManager->send(WebsocketManager::Event::tryToConnect(true, std::nullopt));
    m_liveActivitiesManager->invalidateLiveActivityAuthorizationStatus();
    m_sessionRunningStateManager->invalidateSessionRunningState();
    m_sessionMachine->maybeShowAbandonedSessionNotification();
}

// Two lowercase hex digits per byte, so the bytes 0x0A 0xFF become "0aff"; an empty token gives an
// empty string.
QString App::deviceTokenText(const QByteArray& deviceToken)
{
    return QString::fromLatin1(deviceToken.toHex());
}

void App::maybePostDeviceToken(const QByteArray& deviceToken)
{
    const QString token = deviceTokenText(deviceToken);
    // The text is captured by value, so the caller's byte array may be gone by then. The sign-in
    // state is read when the queued work runs, not when the token arrived.
    runQueued(
        [this, token] { m_pushTokenStore->uploadPushToken(token, m_authMachineService->isLoggedIn()); });
}

} // namespace kairu
