#pragma once

#include <QFuture>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class AppNotification;
class CalendarFolderChooser;
class ApplicationWorkspace;
class Clock;
class CrashReportable;
class DesktopApplicationCatalog;
class DesktopProxySettings;
class DockPresence;
class GlobalShortcutBackend;
class LoginItem;
class NetworkMonitor;
class NotificationCenter;
class SavePanelPresentable;
class Scheduler;
class SecretStore;
class SoundPlayable;
class SoundSystem;
class TaskbarDockPresence;
class TodoMemory;
class UpdateManagable;
class UsageAnalyticsClient;
class UserNotificationCenter;
class WidgetTimelineReloadable;
class WorkspaceEvents;

namespace ui {
class SystemAppearance;
}

// What the composition root takes from outside the app: time, the desktop's services and the server's
// address. `system()` is the running program's; tests pass recording ones and virtual time.
struct AppPlatform
{
    std::shared_ptr<const Clock> clock;
    std::shared_ptr<Scheduler> scheduler;
    // Where usage events go: the deployment's service when the build names one ("USAGE_ENDPOINT" and
    // "USAGE_TOKEN"), else nowhere.
    std::shared_ptr<UsageAnalyticsClient> usageClient;
    std::shared_ptr<CrashReportable> crashReporter;
    std::shared_ptr<UserNotificationCenter> notificationCenter;
    // Local notifications: tests hand in their own; when none is given, App builds the service over
    // `desktopNotifications`.
    std::shared_ptr<AppNotification> appNotification;
    std::shared_ptr<WidgetTimelineReloadable> widgetCenter;
    std::shared_ptr<DockPresence> dock;
    // The dock's taskbar side when it is the taskbar's: it follows the main window and the tray.
    std::shared_ptr<TaskbarDockPresence> taskbar;
    std::shared_ptr<ApplicationWorkspace> workspace;
    // The sound output (background sounds) and the shipped one-shot sounds played through it.
    std::shared_ptr<SoundSystem> soundSystem;
    std::shared_ptr<SoundPlayable> soundPlayer;
    std::shared_ptr<WorkspaceEvents> workspaceEvents;
    // The server's HTTP base address; none when the build names no server (both "BASE_API_URL" and
    // "WS_URL" are needed), and the app then runs offline.
    std::optional<QUrl> serverAddress;
    // The desktop's light or dark setting, made when the first view is; none means always light.
    std::function<std::unique_ptr<ui::SystemAppearance>()> systemAppearance;
    // The desktop's system-wide shortcuts, chosen once the desktop has answered; none: no shortcuts.
    std::function<QFuture<std::shared_ptr<GlobalShortcutBackend>>()> globalShortcutBackend;
    // The desktop's notification server, timed again after a wake or a change of time zone.
    std::shared_ptr<NotificationCenter> desktopNotifications;
    // Where the account's tokens are kept; none keeps them in memory only (tests, the offline build).
    std::shared_ptr<SecretStore> accountSecrets;
    // The server's websocket address ("WS_URL"), set with `serverAddress`.
    QString websocketAddress;
    // Whether the network is reachable, watched only when the build names a server; none: the sync status
    // follows the channel only.
    std::shared_ptr<NetworkMonitor> networkMonitor;
    // The todos of the process; none starts from the built-in ones. Tests hand in their own.
    std::shared_ptr<TodoMemory> todoMemory;
    // The token the usage client is initialised with ("USAGE_TOKEN"); none is built in.
    QString usageToken;
    // Whether a newer release exists; none: the check over the build's update feed.
    std::shared_ptr<UpdateManagable> updateManager;
    // Whether the app starts with the desktop session; none: this program's autostart entry.
    std::shared_ptr<LoginItem> loginItem;
    // Where the export asks for a file; none: the desktop portal's dialog, else Qt's own.
    std::shared_ptr<SavePanelPresentable> savePanel;
    // Where the user chooses the calendar folder; none: the desktop portal's chooser, else Qt's own.
    std::shared_ptr<CalendarFolderChooser> calendarFolderChooser;
    // The desktop's proxy settings that website blocking points at its PAC file, made on the blocker's worker
    // (finding them runs programs); none: blocking is unavailable, and tests never touch the user's settings.
    std::function<std::unique_ptr<DesktopProxySettings>()> proxySettings;
    // The installed applications, the ones `workspace` names; the app-blocker page lists and picks them.
    // None: no application is known, and blocked ones show only their ids.
    std::shared_ptr<DesktopApplicationCatalog> applicationCatalog;

    // The system clock and timers, the build's server address, and the null services of the desktop
    // integrations that are not built yet.
    static AppPlatform system();
};

} // namespace kairu
