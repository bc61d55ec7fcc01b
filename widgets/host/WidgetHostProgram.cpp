/*
 * Sets up the process and runs its event loop: names and options first, then fonts and
 * translations, then the clock, scheduler, bus objects, store and host. The host keeps a reference
 * to the store, so the store is declared first and destroyed after it. From then on signals drive
 * the work: a reload request renews every placement, and finished() quits the loop.
 */
#include "widgets/host/WidgetHostProgram.h"

#include "Environment/AppConstant.h"
#include "app/automation/types/IntentsBusNames.h"
#include "app/automation/types/RunningAppChannel.h"
#include "app/model/Localization.h"
#include "app/store/ExtensionContext.h"
#include "platform/time/Clock.h"
#include "platform/ui/Fonts.h"
#include "platform/widgetkit/DesktopAppChannel.h"
#include "platform/widgetkit/WidgetReloadService.h"
#include "widgets/host/HostLog.h"
#include "widgets/host/PlacementStore.h"
#include "widgets/host/WidgetHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>

namespace kairu {

int runWidgetHost(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("kairu-widgets"));
    QApplication::setDesktopFileName(AppConstant::bundleIdentifier() + QStringLiteral(".Widgets"));
    // Closing the last window must not end the process by itself; the host decides that through
    // finished().
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kairu's desktop widgets"));
    parser.addHelpOption();
    const QCommandLineOption panel(QStringLiteral("panel"),
                                   QStringLiteral("Show the widgets stacked in one window."));
    parser.addOption(panel);
    // Exits the process itself for the help option or an unknown one, so nothing below runs then.
    parser.process(application);

    ui::Fonts::install();
    installTranslations(application);

    SystemClock clock;
    QtScheduler scheduler;
    ExtensionContext& extension = ExtensionContext::shared();
    const IntentsBusNames names = IntentsBusNames::ofRunningBundle();
    QDBusConnection bus = QDBusConnection::sessionBus();
    DesktopAppChannel channel(runningAppChannelTarget(), bus);
    WidgetReloadService reloads(bus, names.widgetsServiceName(), names.objectPath,
                                names.widgetsInterfaceName(), scheduler);
    // A failed start is not fatal, as the timelines still renew the widgets.
    if (!reloads.start())
        qCWarning(widgetHostLog)
            << "the app's pings will not reach this host; widgets renew only by their timelines";

    PlacementStore store(PlacementStore::defaultFilePath(), clock);
    WidgetHost::Options options;
    options.panel = parser.isSet(panel);
    options.frameFolder = qEnvironmentVariable("KAIRU_SCREENSHOT_DIR");
    WidgetHost host(WidgetHostServices{&extension, channel, scheduler, clock}, store, options);
    QObject::connect(&reloads, &WidgetReloadService::reloadRequested, &host, &WidgetHost::reloadAll);
    // Queued, so the quit runs from the event loop after the gallery's closed handler has
    // returned, and never before exec() has begun.
    QObject::connect(&host, &WidgetHost::finished, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    host.start();
    qCInfo(widgetHostLog).noquote() << "started with" << host.placements().size() << "placements";
    return application.exec();
}

} // namespace kairu
