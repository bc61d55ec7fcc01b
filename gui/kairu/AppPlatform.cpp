#include "gui/kairu/AppPlatform.h"

#include "Environment/AppConstant.h"
#include "Environment/InstalledDataFolder.h"
#include "Environment/ProcessEnvironment.h"
#include "app/account/types/StoredAccount.h"
#include "app/automation/DBusWidgetTimelineReloader.h"
#include "app/automation/WrittenFirstWidgetTimelineReloader.h"
#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/growth/HttpUsageAnalyticsClient.h"
#include "app/guards/DesktopApplicationWorkspace.h"
#include "app/notify/BundledSoundPlayer.h"
#include "app/notify/DesktopUserNotificationCenter.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/notify/types/UserNotificationCenter.h"
#include "app/shell/types/CrashReportable.h"
#include "app/shell/types/DockPresence.h"
#include "app/shell/types/WorkspaceEvents.h"
#include "app/store/AppGroup.h"
#include "app/todo/TodoMemory.h"
#include "gui/shell/TaskbarDockPresence.h"
#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/notifications/DBusNotificationCenter.h"
#include "platform/secrets/SecretStore.h"
#include "platform/shortcuts/GlobalShortcutBackends.h"
#include "platform/sound/MediaSoundModule.h"
#include "platform/sound/ModuleSoundSystem.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/PortalAppearance.h"
#include "platform/webfilter/DesktopProxySettings.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QStandardPaths>

namespace kairu {

namespace {

std::shared_ptr<NotificationCenter> makeDesktopNotifications(const AppPlatform& platform)
{
    const QString bundleIdentifier = AppConstant::bundleIdentifier();
    auto center = std::make_shared<DBusNotificationCenter>(
        QDBusConnection::sessionBus(), *platform.clock, *platform.scheduler,
        DBusNotificationCenter::Options{
            QStringLiteral("Kairu"), bundleIdentifier,
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + bundleIdentifier +
                QStringLiteral("/Notifications/schedule.json"),
            [](const QString& fileName) {
                return InstalledDataFolder::file(QString(), fileName).value_or(QString());
            },
            [player = platform.soundPlayer](const QString& fileName) { player->playOnce(fileName); }});
    QObject::connect(platform.workspaceEvents.get(), &WorkspaceEvents::didWake, center.get(),
                     &NotificationCenter::rearm);
    QObject::connect(platform.workspaceEvents.get(), &WorkspaceEvents::timeZoneChanged, center.get(),
                     &NotificationCenter::rearm);
    return center;
}

} // namespace

AppPlatform AppPlatform::system()
{
    // Qt Multimedia and the sound server's client load at the first sound.
    auto sounds = std::make_shared<ModuleSoundSystem>(&MediaSoundModule::load);
    auto taskbar = std::make_shared<TaskbarDockPresence>();
    auto scheduler = std::make_shared<QtScheduler>();
    // One reading of the installed applications, shared by the window list and the app-blocker page.
    auto catalog = std::make_shared<DesktopApplicationCatalog>();
    catalog->start();
    AppPlatform platform{
        std::make_shared<SystemClock>(),
        scheduler,
        nullptr, // below, over the clock and timers made here
        std::make_shared<NullCrashReporter>(),
        nullptr, // below, over the desktop's notification server
        nullptr,
        // The host reads the suite when pinged: the ping waits for the suite's writes.
        std::make_shared<WrittenFirstWidgetTimelineReloader>(
            AppGroup::groupUserDefault(),
            std::make_shared<DBusWidgetTimelineReloader>(QDBusConnection::sessionBus(),
                                                         IntentsBusNames::ofRunningBundle(), *scheduler)),
        taskbar,
        taskbar,
        DesktopApplicationWorkspace::forDesktop(AppConstant::bundleIdentifier(), catalog),
        sounds,
        std::make_shared<BundledSoundPlayer>(sounds),
        std::make_shared<WorkspaceEvents>(),
        std::nullopt,
        [] {
            return std::make_unique<ui::PortalAppearance>(QDBusConnection::sessionBus(),
                                                          QGuiApplication::palette());
        },
        [] {
            return makeGlobalShortcutBackend(QDBusConnection::sessionBus(), AppConstant::bundleIdentifier());
        },
        nullptr, // below: it needs the clock, the sounds and the workspace events made here
        nullptr, // below: only with a server
        QString(),
        nullptr, // below: only with a server
        std::make_shared<TodoMemory>(),
        QString(), // below, with the usage client
        nullptr,   // the check over the build's update feed
        nullptr,   // the autostart entry of this program
        nullptr,   // the desktop portal's save dialog
        nullptr,   // the desktop portal's folder chooser
        {},        // below: the desktop's proxy settings
        catalog,
    };
    platform.proxySettings = [] {
        return DesktopProxySettings::forDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                                QDBusConnection::sessionBus());
    };
    const auto usageToken = ProcessEnv::infoValue(QStringLiteral("USAGE_TOKEN"));
    platform.usageClient =
        HttpUsageAnalyticsClient::forSettings(ProcessEnv::infoValue(QStringLiteral("USAGE_ENDPOINT")),
                                              usageToken, *platform.clock, *platform.scheduler);
    platform.usageToken = usageToken.value_or(QString());
    platform.desktopNotifications = makeDesktopNotifications(platform);
    platform.notificationCenter =
        std::make_shared<DesktopUserNotificationCenter>(platform.desktopNotifications);
    // Neither address is read unless both are set, so a build without a server never stops on them.
    if (ProcessEnv::hasServerAddresses()) {
        platform.serverAddress = QUrl(ProcessEnv::baseAPIURL());
        // Only a build that can sign in asks the desktop's secret service.
        platform.accountSecrets = SecretStore::openDefault(
            AppConstant::bundleIdentifier(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/account-tokens.json",
            {accessTokenKey, refreshTokenKey});
        platform.websocketAddress = ProcessEnv::wsUrl();
        // Watching the network loads Qt's network backends, one of them over GLib's GIO: megabytes that an
        // offline build would carry all day for nothing.
        platform.networkMonitor = std::make_shared<QtNetworkMonitor>();
    }
    return platform;
}

} // namespace kairu
