#pragma once

#include "AppFixture.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/notify/DesktopUserNotificationCenter.h"
#include "platform/notifications/DBusNotificationCenter.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTemporaryDir>

namespace kairu::test {

// The launched app over the desktop's notification path: our D-Bus centre, a fake server on a private bus,
// the real engine, timer service, settings and store on virtual time. `ready` is false when no bus started.
struct DesktopNotificationsFixture
{
    // `start`: the clock's first moment, when the test needs one.
    explicit DesktopNotificationsFixture(const QDateTime& start = {})
    {
        if (start.isValid())
            f.clock->set(start);
        if (!bus.start())
            return;
        server = std::make_unique<FakeNotificationServer>(bus.connect(u"server"_qs + connectionSuffix()));
        if (!server->start())
            return;
        launch();
        ready = true;
    }

    // A new launch: a new centre over the same schedule file, then a new app. The old centre is gone first,
    // its last writes done.
    void restart()
    {
        f.app.reset();
        f.desktopNotifications.reset();
        f.userNotificationCenter.reset();
        desktop.reset();
        launch();
    }

    SessionMachineService& machine() const { return app->sessionMachine(); }

    void startFocus(const QString& intention = u"Write the report"_qs)
    {
        InitFocusParams params;
        params.variant = InitFocusParams::Free{intention, std::nullopt, std::nullopt};
        params.skipBreathe = true;
        machine().event(SessionEvent::initFocus(params));
        QCOMPARE(toString(machine().state()), toString(SessionState::session));
    }

    void advance(int seconds) { f.scheduler->advance(std::chrono::seconds(seconds)); }

    // Returns once the server has taken everything due so far: it answers in order. Twice, because the
    // first notification waits for the server's capabilities before it is sent. Without polling, so tests can
    // ask after every step of long runs; the call's own timeout bounds the wait.
    void awaitServer() const
    {
        for (int round = 0; round < 2; ++round) {
            QFutureWatcher<bool> watcher;
            QEventLoop loop;
            QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
            watcher.setFuture(desktop->serverAnswers());
            if (!watcher.isFinished())
                loop.exec();
        }
    }

    PrivateBus bus;
    std::unique_ptr<FakeNotificationServer> server;
    QTemporaryDir folder; // outlives the app, whose centre writes into it
    AppFixture f;
    std::shared_ptr<DBusNotificationCenter> desktop;
    App* app = nullptr;
    bool ready = false;

private:
    // Connection names are the process's: each connection gets a new one.
    static QString connectionSuffix()
    {
        static int connections = 0;
        return QString::number(++connections);
    }

    void launch()
    {
        desktop = std::make_shared<DBusNotificationCenter>(
            bus.connect(u"app"_qs + connectionSuffix()), *f.clock, *f.scheduler,
            DBusNotificationCenter::Options{u"Kairu"_qs, {}, folder.filePath(u"schedule.json"_qs), {}, {}});
        // As the desktop platform wires it.
        QObject::connect(f.workspaceEvents.get(), &WorkspaceEvents::timeZoneChanged, desktop.get(),
                         &NotificationCenter::rearm);
        f.desktopNotifications = desktop;
        f.userNotificationCenter = std::make_shared<DesktopUserNotificationCenter>(desktop);
        app = &f.start();
        f.settle();
    }
};

} // namespace kairu::test
