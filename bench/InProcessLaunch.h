#pragma once

#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/store/DataController.h"
#include "gui/kairu/App.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/kairu/KairuProgram.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/CaretRest.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace kairu::bench {

// Points HOME and the XDG folders into `root`, so neither the user's data nor a running Kairu is reached.
inline void useFolders(QProcessEnvironment& environment, const QString& root)
{
    for (const char* folder : {"home", "config", "data", "cache", "state", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root + u"/runtime"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(u"HOME"_qs, root + u"/home"_qs);
    environment.insert(u"XDG_CONFIG_HOME"_qs, root + u"/config"_qs);
    environment.insert(u"XDG_DATA_HOME"_qs, root + u"/data"_qs);
    environment.insert(u"XDG_CACHE_HOME"_qs, root + u"/cache"_qs);
    environment.insert(u"XDG_STATE_HOME"_qs, root + u"/state"_qs);
    environment.insert(u"XDG_RUNTIME_DIR"_qs, root + u"/runtime"_qs);
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
}

// The app launched in this process as the program launches it, its window shown.
struct LaunchedApp
{
    LaunchedApp()
    {
        QObject::connect(&delegate, &AppDelegate::firstWindowShown, &loop, &QEventLoop::quit);
        delegate.applicationDidFinishLaunching();
        wait(std::chrono::seconds(30));
    }

    // Runs the event loop for `span`, or until the first window is shown while launching.
    void wait(std::chrono::milliseconds span)
    {
        const Cancellable done = scheduler.after(span, [this] { loop.quit(); });
        loop.exec();
    }

    // A focus session of the app's own length, past its breathing.
    bool startSession()
    {
        delegate.startSession();
        wait(std::chrono::seconds(1));
        return app.sessionTimerService().skipBreathe().has_value() &&
               app.sessionMachine().state() == SessionState::session;
    }

    QtScheduler scheduler;
    // The program's caret rests after a spell without input (runKairu); without it, a focused field would
    // blink on and wake the process twice a second for as long as the window shows.
    ui::CaretRest caretRest{*QCoreApplication::instance(), scheduler};
    App& app = App::shared();
    AppDelegate delegate{app, AppDelegate::Platform::system()};
    QEventLoop loop;
};

// Runs the benchmarks over an application of type `Application` whose launches keep to folders of their own,
// past the onboarding so that a session can start.
template <class Application> int runInProcessBenchmarks(int argc, char** argv)
{
    QTemporaryDir root;
    QProcessEnvironment environment;
    useFolders(environment, root.path());
    for (const QString& key : environment.keys())
        qputenv(key.toLocal8Bit().constData(), environment.value(key).toLocal8Bit());
    Application application(argc, argv);
    prepareApplication(application);
    DefaultsRepositories::onboardingRepository()->save(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DataController::closeShared();
    return 0;
}

} // namespace kairu::bench
