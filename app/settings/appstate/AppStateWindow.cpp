/*
 * Passes window requests on to two replaceable managers and turns the stored window preferences
 * into a window level, a Dock policy and activation. Both managers are used without null checks,
 * so they have to be set before the methods that reach them. A window is kept floating when the
 * matching preference asks for it or when the session window is minimized. Dock changes and the
 * activation after them run as delayed steps on the scheduler, with their handles kept in
 * m_delayedSteps.
 */
#include "app/settings/appstate/AppState.h"

#include "app/shell/types/DockPresence.h"
#include "app/shell/types/SessionWindowManagable.h"
#include "app/shell/types/WindowManagable.h"

namespace kairu {

namespace {

// Wait between changing the Dock policy and activating the window again.
constexpr std::chrono::milliseconds kActivateAfterDockChange{800};
// Wait before the Dock preference is applied at startup.
constexpr std::chrono::milliseconds kDockPreferenceDelay{100};

} // namespace

// Passing no alert has the same effect as hideAlert.
void AppState::displayAlert(const std::optional<AlertType>& alert)
{
    setAlert(alert);
}

void AppState::hideAlert()
{
    setAlert(std::nullopt);
}

// Settings navigation also saves the window frame through this manager, so it is needed there too.
void AppState::setSessionWindowManager(std::shared_ptr<SessionWindowManagable> sessionWindowManager)
{
    m_sessionWindowManager = std::move(sessionWindowManager);
}

void AppState::setWindowManager(std::shared_ptr<WindowManagable> windowManager)
{
    m_windowManager = std::move(windowManager);
}

void AppState::setStandardWindowFrame()
{
    m_sessionWindowManager->setStandardWindowFrame();
}

void AppState::saveStandardWindowFrame()
{
    m_sessionWindowManager->saveStandardWindowFrame();
}

void AppState::setMinimizedWindowFrame()
{
    m_sessionWindowManager->setMinimizedWindowFrame();
}

void AppState::saveMinimizedWindowFrame()
{
    m_sessionWindowManager->saveMinimizedWindowFrame();
}

void AppState::setMinimizedWindowStyle()
{
    m_sessionWindowManager->setMinimizedWindowStyle();
}

void AppState::setStandardWindowStyle()
{
    m_sessionWindowManager->setStandardWindowStyle();
}

SessionWindowState AppState::getSessionWindowState()
{
    return m_sessionWindowManager->getSessionWindowState();
}

void AppState::saveSessionWindowState(SessionWindowState state)
{
    m_sessionWindowManager->saveSessionWindowState(state);
}

void AppState::setWindowFrameToSetting()
{
    m_sessionWindowManager->setWindowFrameToSetting();
}

void AppState::setWindowFrameFromSetting()
{
    m_sessionWindowManager->setWindowFrameFromSetting();
}

void AppState::activateWindow()
{
    m_windowManager->activateWindow();
}

// The window level is set at once, while the Dock icon follows 100 ms later. Passing true skips
// the activation, so applying the preference at startup does not bring the window forward. The
// step holds a plain this and must not run after the object is gone.
void AppState::initializeUIPreference()
{
    handleToggleFloatingWindow();
    handleKeepScreenTurnedOn();
    m_delayedSteps.push_back(m_scheduler.after(kDockPreferenceDelay, [this] { handleToggleIcon(true); }));
}

// Activates the window once; its level is left as it was.
void AppState::handleShowWindowOnTopWhenTimerEnds()
{
    if (m_showWindowOnTopWhenTimerEnds)
        m_windowManager->activateWindow();
}

void AppState::handleKeepScreenTurnedOn()
{
    // Keeping the screen on is a stored wish only; nothing acts on it yet.
}

void AppState::handleMinimizeWindow()
{
    m_windowManager->miniaturizeWindow();
}

// Only ever raises the window. When neither condition holds, the level stays unchanged, so a
// window already floating is not lowered.
void AppState::handleFloatRestWindow()
{
    if (m_keepWindowFloatingOnRest || getSessionWindowState() == SessionWindowState::minimized)
        m_windowManager->setWindowLevelToFloat();
}

// Undoes handleFloatRestWindow unless the window has a reason to float outside breaks too. With
// m_keepWindowFloatingOnRest on, m_keepWindowFloating off and a window that is not minimized, the
// break raises the window and this call lowers it.
void AppState::handleHideRestWindow()
{
    if (m_keepWindowFloating || getSessionWindowState() == SessionWindowState::minimized)
        return;
    m_windowManager->setWindowLevelToNormal();
}

// Sets a level on either branch, so it can be called again after the preference or the window
// state changes.
void AppState::handleToggleFloatingWindow()
{
    if (m_keepWindowFloating || getSessionWindowState() == SessionWindowState::minimized)
        m_windowManager->setWindowLevelToFloat();
    else
        m_windowManager->setWindowLevelToNormal();
}

void AppState::setWindowLevelToFloat()
{
    m_windowManager->setWindowLevelToFloat();
}

void AppState::setWindowLevelToNormal()
{
    m_windowManager->setWindowLevelToNormal();
}

// Without a running Dock nothing happens, neither the policy change nor the later activation. On
// macOS the regular policy shows a Dock icon and the accessory policy does not.
void AppState::handleToggleIcon(bool skipFocus)
{
    if (!m_dockPresence->isDockRunning())
        return;
    m_dockPresence->activateDock();
    m_dockPresence->setActivationPolicy(m_showIconOnDock ? DockPresence::ActivationPolicy::regular
                                                         : DockPresence::ActivationPolicy::accessory);
    // The activation waits 800 ms after the policy change; callers that must not take the focus
    // pass skipFocus.
    if (!skipFocus)
        m_delayedSteps.push_back(
            m_scheduler.after(kActivateAfterDockChange, [this] { m_windowManager->activateWindow(); }));
}

void AppState::expandTimerView()
{
    // Views animate the change unless `disableAnimation` is set; the flag is published either way.
    m_isTimerExpanded = true;
    Q_EMIT isTimerExpandedChanged(m_isTimerExpanded);
}

void AppState::hideTimerView()
{
    m_isTimerExpanded = false;
    Q_EMIT isTimerExpandedChanged(m_isTimerExpanded);
}

} // namespace kairu
