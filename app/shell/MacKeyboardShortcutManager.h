#pragma once

#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/shell/GlobalShortcutCombinations.h"
#include "app/shell/GlobalShortcutName.h"
#include "platform/shortcuts/GlobalShortcutBackend.h"

#include <QObject>
#include <memory>
#include <tl/expected.hpp>

namespace kairu {

class AppState;
class BackgroundNoiseToggleable;
class FeatureFlagManagable;
class IdleViewModel;
class Instrumentable;
class MiniPlayerViewModel;
class NavigationManagable;
class ProjectService;
class SessionMachineService;
class UserDefaults;
class WindowManagable;

// The system-wide shortcuts: binds the thirteen names with the backend of this desktop and turns each
// shortcut's key-up into a timer, window or background-sound command while another application has the
// keyboard. Timer commands that happen are reported as usage events from "GlobalKeyboardShortcut"; a
// refused one does nothing. Each key-up reads the services' state at that moment; the handlers end with the
// manager. The settings page reads each name's status here and, where the app keeps the combinations,
// records them here. GUI thread only.
class MacKeyboardShortcutManager final : public QObject
{
    Q_OBJECT

public:
    // What the key-ups drive and read; all outlive the manager.
    struct Services
    {
        SessionTimerServicable& sessionTimerService;
        Instrumentable& instr;
        std::shared_ptr<WindowManagable> windowManager;
        NavigationManagable& navigationManager;
        SessionMachineService& sessionMachine;
        IdleViewModel& idleViewModel;
        BackgroundNoiseToggleable& backgroundNoiseToggler;
        MiniPlayerViewModel& miniPlayerViewModel;
        FeatureFlagManagable& featureFlagManager;
        ProjectService& projectService;
        AppState& appState;
    };

    // Binds every name, in table order: the desktop's portal is offered the default combinations; otherwise
    // the user's combinations come from `standardDefaults`.
    MacKeyboardShortcutManager(Services services, std::shared_ptr<GlobalShortcutBackend> backend,
                               std::shared_ptr<UserDefaults> standardDefaults, QObject* parent = nullptr);
    ~MacKeyboardShortcutManager() override;

    GlobalShortcutStatus status(GlobalShortcutName name) const;
    // Whether the desktop keeps the combinations (its own settings change them) or the app does.
    bool desktopKeepsCombinations() const;
    GlobalShortcutBackendKind backendKind() const { return m_backend->kind(); }
    // Stores the user's combination for `name` (none clears it) and binds again. Only where the app keeps
    // the combinations. A combination another name has, or that the backend cannot bind (another
    // application holds it), is refused with the backend's words and the old one stays.
    tl::expected<void, QString> record(GlobalShortcutName name, std::optional<QKeyCombination> combination);
    // Whether the desktop can show its own dialog for changing the combinations it keeps; asks it to.
    bool canConfigureShortcuts() const;
    void configureShortcuts();
    // While the user records a combination no shortcut acts, and the keys reach the recorder.
    void setRecording(bool recording);

Q_SIGNALS:
    void statusChanged(GlobalShortcutName name);

private:
    void bindShortcuts();
    void onKeyUp(GlobalShortcutName name);
    StartSessionParams startSessionParams() const;
    // When the command happened: `event` with the shortcuts' source and `properties`.
    void reportIfHappened(const SessionCommandResult& result, UsageInstrumentation::EventName event,
                          QVariantMap properties = {});
    // A five-minute change that happened: the focus or the break event by the state it left.
    void reportFiveMinutes(const SessionCommandResult& result, UsageInstrumentation::EventName focusEvent,
                           UsageInstrumentation::EventName breakEvent);

    Services m_services;
    std::shared_ptr<GlobalShortcutBackend> m_backend;
    GlobalShortcutCombinations m_combinations;
    // Names whose stored combination could not be read, with why; bound as cleared.
    QHash<GlobalShortcutName, QString> m_unreadable;
};

} // namespace kairu
