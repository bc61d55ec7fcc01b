/*
 * Takes a start of the program from its arguments to its exit code. A claim on the single instance
 * decides first whether this process runs the app at all; a start that is not the first ends
 * there. The first one prepares the application and then ties signals, Qt's quit events, the
 * desktop session, later starts and bus intents to one delegate that lives on the stack for the
 * length of the event loop. The shared store is closed once that delegate and everything tied to
 * it are gone.
 */
#include "gui/kairu/KairuProgram.h"

#include "Environment/AppConstant.h"
#include "Environment/ProcessEnvironment.h"
#include "app/automation/IntentsService.h"
#include "app/model/Localization.h"
#include "app/store/DataController.h"
#include "gui/kairu/App.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/kairu/QuitEventRouter.h"
#include "gui/kairu/SingleInstance.h"
#include "gui/kairu/UnixSignalPipe.h"
#include "gui/shell/MainWindow.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/CaretRest.h"
#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QSessionManager>
#include <csignal>
#include <cstdio>

namespace kairu {

namespace {

const QString dbusActivatedArgument = QStringLiteral("--dbus-activated");

// The delegate is declared first and so destroyed last: the signal pipe, the router and the
// intents below all lead to it. The connections name it as their context object, so Qt cuts them
// when it goes.
int runLaunched(QApplication& application, const SingleInstance::Message& message, SingleInstance& instance,
                const std::function<void(AppDelegate&)>& launched)
{
    AppDelegate delegate(App::shared(), AppDelegate::Platform::system());
    using Origin = AppDelegate::QuitOrigin;

    UnixSignalPipe quitSignals({SIGTERM, SIGINT});
    QObject::connect(&quitSignals, &UnixSignalPipe::received, &delegate,
                     [&delegate] { delegate.requestQuit(Origin::system); });
    QuitEventRouter router(delegate);
    application.installEventFilter(&router);
    // Also asked at a mere checkpoint of the session, so it only saves.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
                     [&delegate](QSessionManager&) { delegate.commitData(); });
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &delegate,
                     [&delegate](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             delegate.applicationDidBecomeActive();
                     });
    // The flag is false both when there is no window yet and when there is one that is hidden.
    QObject::connect(&instance, &SingleInstance::activateRequested, &delegate, [&delegate] {
        delegate.applicationShouldHandleReopen(delegate.window() && delegate.window()->isVisible());
    });
    QObject::connect(&instance, &SingleInstance::openRequested, &delegate,
                     [&delegate](const QUrl& url) { delegate.applicationOpen({url}); });

    // Started by the bus for an intent: the intent runs and the window stays closed until asked for.
    const bool dbusActivated = application.arguments().contains(dbusActivatedArgument);
    delegate.applicationDidFinishLaunching(dbusActivated ? AppDelegate::Launch::hidden
                                                         : AppDelegate::Launch::withWindow);
    // The name is taken only now, so no call reaches a half-built app.
    IntentsService intents([] { return App::shared().intentServices(); }, QDBusConnection::sessionBus(),
                           IntentsBusNames::ofRunningBundle());
    intents.watchAppShortcutParameters(App::shared().appShortcutsProvider());
    intents.setUserActivityContinuation(
        [&delegate](const UserActivity& activity) { return delegate.continueUserActivity(activity); });
    intents.start();
    // A first start has nobody to send its link to, and claim() does not use the message in that
    // case. It is opened here, after the launch, or the link would be lost.
    if (message.kind == SingleInstance::Message::Kind::open)
        delegate.applicationOpen({message.url});
    if (launched)
        launched(delegate);
    const int code = application.exec();
    // The router ends with this function while the application lives on in the caller.
    application.removeEventFilter(&router);
    return code;
}

} // namespace

void prepareApplication(QApplication& application)
{
    static constexpr char prepared[] = "kairuPrepared";
    // The mark is a property of the application object, not a static flag, so another QApplication
    // in the same process is prepared afresh.
    if (application.property(prepared).toBool())
        return;
    application.setProperty(prepared, true);
    // Also what a window without a title shows; a display name would be added to every title.
    QApplication::setApplicationName(QStringLiteral("Kairu"));
    QApplication::setDesktopFileName(AppConstant::bundleIdentifier());
    QApplication::setQuitOnLastWindowClosed(false);
    ui::Fonts::install();
    installTranslations(application);
}

int runKairu(QApplication& application, const std::function<void(AppDelegate&)>& launched)
{
    QtScheduler scheduler;
    // Declared after the scheduler it refers to, and alive until this function returns. The lock
    // is thus still held while the store is closed, and a new start cannot become the first one
    // before that.
    SingleInstance instance(SingleInstance::defaultSocketPath(), ProcessEnv::URL_SCHEME(), scheduler);
    const auto message = SingleInstance::messageFor(application.arguments().mid(1), ProcessEnv::URL_SCHEME());
    switch (instance.claim(message)) {
    case SingleInstance::Claim::handedOver:
        return 0;
    case SingleInstance::Claim::failed:
        std::fputs("Kairu runs already but did not answer.\n", stderr);
        return 1;
    case SingleInstance::Claim::first:
        break;
    }
    // Only now: a start that hands a link to the running Kairu loads no fonts or translations first.
    prepareApplication(application);
    ui::CaretRest caretRest(application, scheduler);
    const int code = runLaunched(application, message, instance, launched);
    DataController::closeShared();
    return code;
}

} // namespace kairu
