// The reload ping from the app to the widget host over a private bus: the app's real reloader on virtual
// time, the host's real reload service on real time, the app-group suite written and read as the two
// processes do.
#include "app/automation/DBusWidgetTimelineReloader.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/widgetkit/WidgetReloadService.h"
#include "support/PrivateBus.h"
#include "support/WarningCounter.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;

class TestWidgetReload : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    test::PrivateBus m_bus;
    IntentsBusNames m_names = IntentsBusNames::forBundleIdentifier(QStringLiteral("com.example.kairu-test"));
    QString m_hostStarted; // made by the widget host's stand-in if the bus ever starts it

private Q_SLOTS:
    void initTestCase()
    {
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed");
        // A service file for the host, so that a ping that asked the bus to start it would.
        m_hostStarted = m_dir.filePath(QStringLiteral("host-started"));
        const QString script = m_dir.filePath(QStringLiteral("host.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(m_hostStarted).toUtf8());
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        const QString services = m_dir.filePath(QStringLiteral("services"));
        QVERIFY(QDir().mkpath(services));
        QFile service(services + u'/' + m_names.widgetsServiceName() + QStringLiteral(".service"));
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
                          .arg(m_names.widgetsServiceName(), script)
                          .toUtf8());
        service.close();
        QVERIFY2(m_bus.startActivating(services), "dbus-daemon did not start");
    }

    void burstGivesFewCallsAndOneReload_data()
    {
        QTest::addColumn<int>("spacingMs");
        QTest::addColumn<int>("expectedCalls");
        QTest::newRow("all at once: the first and one after the interval") << 0 << 2;
        QTest::newRow("over a second: one per interval, the last after the burst")
            << 1 << int(1000 / DBusWidgetTimelineReloader::minimumInterval.count()) + 1;
    }

    void burstGivesFewCallsAndOneReload()
    {
        QFETCH(int, spacingMs);
        QFETCH(int, expectedCalls);
        QTemporaryDir container;
        auto appSuite = UserDefaults::suite(QStringLiteral("group"), container.path());
        auto hostSuite = UserDefaults::readOnlySuite(QStringLiteral("group"), container.path());

        QtScheduler hostTime;
        WidgetReloadService host(m_bus.connect(QStringLiteral("host")), m_names.widgetsServiceName(),
                                 m_names.objectPath, m_names.widgetsInterfaceName(), hostTime);
        QVERIFY(host.start());
        QList<qint64> seen;
        connect(&host, &WidgetReloadService::reloadRequested, this,
                [&] { seen.append(hostSuite->integerForKey(QStringLiteral("change"))); });

        ManualClock clock;
        ManualScheduler appTime(clock);
        DBusWidgetTimelineReloader reloader(m_bus.connect(QStringLiteral("app")), m_names, appTime);
        for (int change = 1; change <= 1000; ++change) {
            QVERIFY(appSuite->setInteger(QStringLiteral("change"), change));
            reloader.reloadAllTimelines();
            appTime.advance(std::chrono::milliseconds(spacingMs));
        }
        appTime.advance(DBusWidgetTimelineReloader::minimumInterval);

        QTRY_COMPARE(host.requestCount(), expectedCalls);
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen.first(), 1000);
        QTest::qWait(2 * int(WidgetReloadService::quietPeriod.count()));
        QCOMPARE(host.requestCount(), expectedCalls);
        QCOMPARE(seen.size(), 1);
    }

    // With no host the pings go nowhere: the host is not started for them, and nothing waits.
    void noHostIsNotStarted()
    {
        QDBusConnection app = m_bus.connect(QStringLiteral("app"));
        ManualClock clock;
        ManualScheduler appTime(clock);
        DBusWidgetTimelineReloader reloader(app, m_names, appTime);
        for (int i = 0; i < 3; ++i) {
            reloader.reloadAllTimelines();
            appTime.advance(DBusWidgetTimelineReloader::minimumInterval);
        }
        // A call that waits for the bus's answer: by then it has handled the pings sent before.
        QVERIFY(!app.interface()->isServiceRegistered(m_names.widgetsServiceName()).value());
        QTest::qWait(300);
        QVERIFY(!QFile::exists(m_hostStarted));
    }

    void noBusIsOneLogLine()
    {
        const QDBusConnection none = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-bus")), QStringLiteral("none"));
        QVERIFY(!none.isConnected());
        WarningCounter warnings("kairu.widgetkit");
        ManualClock clock;
        ManualScheduler appTime(clock);
        DBusWidgetTimelineReloader reloader(none, m_names, appTime);
        for (int i = 0; i < 5; ++i) {
            reloader.reloadAllTimelines();
            appTime.advance(DBusWidgetTimelineReloader::minimumInterval);
        }
        QCOMPARE(warnings.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWidgetReload)
#include "test_widgetreload.moc"
