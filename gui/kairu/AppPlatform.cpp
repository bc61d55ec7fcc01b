#include "gui/kairu/AppPlatform.h"

#include "Environment/AppConstant.h"
#include "Environment/ProcessEnvironment.h"
#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/growth/types/UsageAnalyticsClient.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/notify/BundledSoundPlayer.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/notify/types/UserNotificationCenter.h"
#include "app/shell/types/CrashReportable.h"
#include "app/shell/types/DockPresence.h"
#include "app/shell/types/WorkspaceEvents.h"
#include "gui/shell/TaskbarDockPresence.h"
#include "platform/shortcuts/GlobalShortcutBackends.h"
#include "platform/sound/MediaSoundSystem.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/PortalAppearance.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace kairu {

AppPlatform AppPlatform::system()
{
    auto sounds = std::make_shared<MediaSoundSystem>();
    auto taskbar = std::make_shared<TaskbarDockPresence>();
    AppPlatform platform{
        std::make_shared<SystemClock>(),
        std::make_shared<QtScheduler>(),
        std::make_shared<NullUsageAnalyticsClient>(),
        std::make_shared<NullCrashReporter>(),
        std::make_shared<NullUserNotificationCenter>(),
        std::make_shared<NullAppNotification>(),
        std::make_shared<NullWidgetTimelineReloader>(),
        taskbar,
        taskbar,
        std::make_shared<NullApplicationWorkspace>(),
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
    };
    // Neither address is read unless both are set, so a build without a server never stops on them.
    if (ProcessEnv::hasServerAddresses())
        platform.serverAddress = QUrl(ProcessEnv::baseAPIURL());
    return platform;
}

} // namespace kairu
