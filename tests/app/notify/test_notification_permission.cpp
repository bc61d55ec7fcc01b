/*
 * Checks how the notification permission follows the presence of a notification server, and which
 * settings program is chosen and started. The permission tests build a PermissionFixture with a
 * private bus, a fake server on one connection and the app's notification centre on another.
 * NotificationManager asks through that centre, and the tests start, stop or silence the server
 * between checks. The settings tests need no bus: they pass in the desktop names and a test for
 * installed programs, or put a script of their own on the path.
 */
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "support/WarningCounter.h"

#include "app/notify/DesktopUserNotificationCenter.h"
#include "app/notify/NotificationManager.h"
#include "platform/notifications/DBusNotificationCenter.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using Status = NotificationAuthorizationStatus;

// QtTest stores column values as QVariant, which needs these types declared as metatypes.
Q_DECLARE_METATYPE(std::optional<QStringList>)
Q_DECLARE_METATYPE(kairu::NotificationAuthorizationStatus)

namespace {

// The permission state over our D-Bus centre on a private bus, where the test decides whether a
// notification server is there.
struct PermissionFixture
{
    // Without a bus the constructor returns early and the pointers stay null, so a test has to use
    // REQUIRE_BUS before it touches them. The server object is created but not started; that is
    // left to the test.
    PermissionFixture()
    {
        if (!bus.start())
            return;
        // The counter gives the connections of each fixture names of their own: server1 and app1,
        // then server2 and app2.
        static int fixtures = 0;
        const QString n = QString::number(++fixtures);
        server = std::make_unique<FakeNotificationServer>(bus.connect(u"server"_qs + n));
        desktop = std::make_shared<DBusNotificationCenter>(bus.connect(u"app"_qs + n), clock, scheduler,
                                                           DBusNotificationCenter::Options{});
        manager =
            std::make_unique<NotificationManager>(std::make_shared<DesktopUserNotificationCenter>(desktop));
        ready = true;
    }

    // Waits for a future while the event loop keeps running, so that replies can arrive in the
    // meantime.
    template <class T> static T awaited(const QFuture<T>& future)
    {
        // On a timeout the macro leaves its function with a plain return, which a function
        // returning T does not allow; the lambda returns void and takes that return.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 15'000); }();
        // A void future has no value to hand back, so the return is compiled for the other types
        // alone.
        if constexpr (!std::is_void_v<T>)
            return future.result();
    }

    // Members are destroyed in reverse order, so the manager, the centre and the server go before
    // the bus they were connected to. The clock likewise has to come before the scheduler built
    // from it.
    PrivateBus bus;
    ManualClock clock{QDateTime::fromString(u"2024-03-04T09:00:00Z"_qs, Qt::ISODate)};
    ManualScheduler scheduler{clock};
    std::unique_ptr<FakeNotificationServer> server;
    std::shared_ptr<DBusNotificationCenter> desktop;
    std::unique_ptr<NotificationManager> manager;
    bool ready = false;
};

// This has to be a macro: QSKIP returns from the function it stands in, which must be the test
// itself.
#define REQUIRE_BUS(fixture)                                                                                 \
    if (!(fixture).ready)                                                                                    \
        QSKIP("dbus-daemon is not available or did not start");

} // namespace

class TestNotificationPermission : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Undetermined until the first check; then authorised while a server answers and denied while none
    // does. Asking answers the same without changing the state.
    void status_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<Status>("status");
        QTest::newRow("a server") << true << Status::authorized;
        QTest::newRow("no server") << false << Status::denied;
    }

    void status()
    {
        QFETCH(bool, server);
        QFETCH(Status, status);
        PermissionFixture p;
        REQUIRE_BUS(p);
        if (server)
            QVERIFY(p.server->start());
        QCOMPARE(int(p.manager->authorizationStatus()), int(Status::notDetermined));
        // The answer is true with a server and false without one, yet the stored status is still
        // undetermined on the next line.
        QCOMPARE(PermissionFixture::awaited(p.manager->requestNotificationAuthorization()), server);
        QCOMPARE(int(p.manager->authorizationStatus()), int(Status::notDetermined));
        // Watching starts after the request, so the single signal counted below belongs to the
        // check made by reinvalidate().
        QSignalSpy changed(p.manager.get(), &NotificationManager::authorizationStatusChanged);
        PermissionFixture::awaited(p.manager->reinvalidate());
        QCOMPARE(int(p.manager->authorizationStatus()), int(status));
        QCOMPARE(changed.count(), 1);
    }

    // A server that appears after the check authorises, one that leaves denies; before the first check
    // nothing is decided.
    void serverComesAndGoes()
    {
        PermissionFixture p;
        REQUIRE_BUS(p);
        // The server comes, goes and comes back before any check was made. The events are then
        // processed, so that a reaction to these changes would have a chance to show.
        QVERIFY(p.server->start());
        p.server->stop();
        QVERIFY(p.server->start());
        QCoreApplication::processEvents();
        QCOMPARE(int(p.manager->authorizationStatus()), int(Status::notDetermined));
        p.server->stop();
        // The server's leaving starts a check of its own, which can come after this one and decide instead.
        PermissionFixture::awaited(p.manager->reinvalidate());
        QTRY_COMPARE(int(p.manager->authorizationStatus()), int(Status::denied));
        // No check is asked for from here on; the state has to follow the server by itself, so the
        // comparisons wait for it.
        QVERIFY(p.server->start());
        QTRY_COMPARE(int(p.manager->authorizationStatus()), int(Status::authorized));
        p.server->stop();
        QTRY_COMPARE(int(p.manager->authorizationStatus()), int(Status::denied));
    }

    // A server that does not answer is no server; the state is decided by the newest check only.
    void silentServer()
    {
        PermissionFixture p;
        REQUIRE_BUS(p);
        QVERIFY(p.server->start());
        // Replies are held before the check begins, so that the first check cannot finish early.
        p.server->setHoldReplies(true);
        const QFuture<void> first = p.manager->reinvalidate();
        // The request must have reached the server before it is stopped; otherwise there would be
        // no late answer to release.
        QTRY_VERIFY(p.server->heldReplies() > 0);
        p.server->stop();
        PermissionFixture::awaited(p.manager->reinvalidate());
        QTRY_COMPARE(int(p.manager->authorizationStatus()), int(Status::denied));
        // The first check's late answer says a server was there.
        p.server->setHoldReplies(false);
        // The held reply goes out now, after the second check has already decided on denied.
        p.server->release();
        // Once the first check is finished, its answer can no longer arrive after the comparison,
        // which therefore does not need to retry.
        PermissionFixture::awaited(first);
        QCOMPARE(int(p.manager->authorizationStatus()), int(Status::denied));
    }

    // The settings program: the running desktop's first, then any installed one of the table, else none.
    void settingsCommand_data()
    {
        QTest::addColumn<QStringList>("desktops");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<std::optional<QStringList>>("command");
        // A command is a list with the program first and its arguments after it.
        const QStringList gnome{u"gnome-control-center"_qs, u"notifications"_qs};
        const QStringList plasma{u"systemsettings"_qs, u"kcm_notifications"_qs};
        // The running desktop can have several names. The first one here selects no program, and
        // the second leads to GNOME's.
        QTest::newRow("GNOME") << QStringList{u"ubuntu"_qs, u"GNOME"_qs}
                               << QStringList{u"gnome-control-center"_qs, u"systemsettings"_qs}
                               << std::optional(gnome);
        // GNOME's program is installed as well, so the result shows that "kde" was matched despite
        // its case.
        QTest::newRow("Plasma, named in lower case")
            << QStringList{u"kde"_qs} << QStringList{u"gnome-control-center"_qs, u"systemsettings"_qs}
            << std::optional(plasma);
        QTest::newRow("older Plasma")
            << QStringList{u"KDE"_qs} << QStringList{u"systemsettings5"_qs}
            << std::optional(QStringList{u"systemsettings5"_qs, u"kcm_notifications"_qs});
        // The desktop is known but its own program is not installed, so the search goes on to the
        // other entries.
        QTest::newRow("desktop's program missing: another one")
            << QStringList{u"XFCE"_qs} << QStringList{u"mate-notification-properties"_qs}
            << std::optional(QStringList{u"mate-notification-properties"_qs});
        QTest::newRow("unknown desktop") << QStringList{u"sway"_qs} << QStringList{u"xfce4-notifyd-config"_qs}
                                         << std::optional(QStringList{u"xfce4-notifyd-config"_qs});
        QTest::newRow("nothing installed")
            << QStringList{u"GNOME"_qs} << QStringList{} << std::optional<QStringList>();
    }

    void settingsCommand()
    {
        QFETCH(QStringList, desktops);
        QFETCH(QStringList, installed);
        QFETCH(std::optional<QStringList>, command);
        // The lambda replaces the search for installed programs with the row's list. An absent
        // command becomes the list "none" on both sides, so a missing result and a real one can be
        // compared as plain lists.
        QCOMPARE(NotificationManager::notificationSettingsCommand(
                     desktops, [&](const QString& program) { return installed.contains(program); })
                     .value_or(QStringList{u"none"_qs}),
                 command.value_or(QStringList{u"none"_qs}));
    }

    // The region page of the same table: its own entries only, the running desktop's first.
    void regionSettingsCommand_data()
    {
        QTest::addColumn<QStringList>("desktops");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<std::optional<QStringList>>("command");
        // The program is the same as for notifications; the argument selects the other page.
        QTest::newRow("GNOME") << QStringList{u"GNOME"_qs} << QStringList{u"gnome-control-center"_qs}
                               << std::optional(QStringList{u"gnome-control-center"_qs, u"region"_qs});
        QTest::newRow("Plasma before GNOME's program")
            << QStringList{u"KDE"_qs} << QStringList{u"gnome-control-center"_qs, u"systemsettings"_qs}
            << std::optional(QStringList{u"systemsettings"_qs, u"kcm_regionandlang"_qs});
        // Both programs are installed and would do for notifications, but neither has a region
        // page, so there is no command.
        QTest::newRow("a notification-only program does not count")
            << QStringList{u"XFCE"_qs}
            << QStringList{u"xfce4-notifyd-config"_qs, u"mate-notification-properties"_qs}
            << std::optional<QStringList>();
        QTest::newRow("unknown desktop, LXQt's program installed")
            << QStringList{u"sway"_qs} << QStringList{u"lxqt-config-locale"_qs}
            << std::optional(QStringList{u"lxqt-config-locale"_qs});
    }

    void regionSettingsCommand()
    {
        QFETCH(QStringList, desktops);
        QFETCH(QStringList, installed);
        QFETCH(std::optional<QStringList>, command);
        QCOMPARE(NotificationManager::settingsCommand(
                     NotificationManager::SettingsPage::region, desktops,
                     [&](const QString& program) { return installed.contains(program); })
                     .value_or(QStringList{u"none"_qs}),
                 command.value_or(QStringList{u"none"_qs}));
    }

    // The program found on the path is started with its arguments as they are; with none, one log line.
    void openSettings()
    {
        // A script named like GNOME's settings program stands in for it and leaves a marker file
        // that shows how it was called.
        QTemporaryDir bin;
        const QString marker = bin.filePath(u"started"_qs);
        QFile script(bin.filePath(u"gnome-control-center"_qs));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes each argument followed by a bar, so the single argument
        // "notifications" becomes "notifications|". An extra or split argument would show up as
        // another bar.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(marker).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The environment belongs to the whole process, so the old values are kept and put back at
        // the end.
        const QByteArray path = qgetenv("PATH");
        const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
        // The path holds the temporary directory alone, so a settings program installed on the
        // machine cannot be found. The script still runs, as it names its shell by full path.
        qputenv("PATH", QFile::encodeName(bin.path()));
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        NotificationManager::openOSSystemPreference();
        // Gives an empty result until the marker exists. The program runs in its own process, so
        // the comparison below repeats until the text is there.
        const auto written = [&] {
            QFile file(marker);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_COMPARE(written(), QByteArray("notifications|"));
        // With the script gone the path has no settings program left, which sets up the failing
        // case.
        QVERIFY(QFile::remove(bin.filePath(u"gnome-control-center"_qs)));
        {
            // Two failed attempts must give one warning in this category, so the second one stays
            // quiet.
            WarningCounter warnings("kairu.notify.permission");
            NotificationManager::openOSSystemPreference();
            NotificationManager::openOSSystemPreference();
            QCOMPARE(warnings.count(), 1);
        }
        qputenv("PATH", path);
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    }
};

QTEST_GUILESS_MAIN(TestNotificationPermission)
#include "test_notification_permission.moc"
