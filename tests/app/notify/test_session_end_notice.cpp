/*
 * Checks that the "Session ended" notification is closed on the desktop once the session machine
 * leaves session_end. DesktopMachine joins the machine, the notification service and the D-Bus
 * notification center to a fake server on a private bus, so a machine event passes through the
 * service and the bus before the server notes it. For that reason what the server holds is polled
 * with QTRY_VERIFY, while the machine's state is checked directly. initTestCase starts the bus
 * once for all rows.
 */
#include "app/engine/MachineFixture.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"

#include "app/model/Localization.h"
#include "app/notify/AppNotificationService.h"
#include "platform/notifications/DBusNotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using K = SessionEventKind;
using S = SessionState;

// Needed for these types to be carried as test data by addColumn and QFETCH.
Q_DECLARE_METATYPE(kairu::SessionEvent)
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// The real machine telling the real notification service, which shows through the desktop's channel on a
// private bus; the fake server is the desktop.
struct DesktopMachine
{
    // Members are initialized in the order of their declaration: the machine first, as the center
    // takes its clock and scheduler, then the server, which is started before the center gets its
    // own connection. The result of the start is kept for the test to verify.
    DesktopMachine(PrivateBus& bus, const QString& folder)
        : server(bus.connect(u"server"_qs)), serverStarted(server.start()),
          center(std::make_shared<DBusNotificationCenter>(
              bus.connect(u"app"_qs), machine.app.clock, machine.app.scheduler,
              DBusNotificationCenter::Options{u"Kairu"_qs,
                                              u"com.kairuhq.test"_qs,
                                              QDir(folder).filePath(u"schedule.json"_qs),
                                              [](const QString& name) { return name; },
                                              {}})),
          service(center, *machine.projects)
    {
        // Set before make(), so that the service is in place when the machine is made.
        machine.appNotification = &service;
        machine.make();
    }

    // The server's id of the one "Session ended" shown, 0 while none is.
    uint sessionEndedId() const
    {
        // Looked up by the key and not written out, so the match holds whichever translation is
        // installed.
        const QString title = localizedString(u"$session_ended"_qs);
        for (const FakeNotificationServer::Notification& n : server.notifications)
            if (n.summary == title)
                return n.id;
        return 0;
    }

    MachineFixture machine{false};
    FakeNotificationServer server;
    bool serverStarted = false;
    std::shared_ptr<DBusNotificationCenter> center;
    AppNotificationService service;
};

} // namespace

class TestSessionEndNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(installTranslations(*QCoreApplication::instance()));
        // A missing daemon skips the tests, whereas one that is installed but does not start fails
        // them.
        if (!PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        QVERIFY2(m_bus.start(), "dbus-daemon did not start");
        QVERIFY(m_folder.isValid());
    }

    // The notice of a focus's end goes once the focus is no longer ended, whichever way it left the end.
    void withdrawnWhenTheEndIsLeft_data()
    {
        QTest::addColumn<SessionEvent>("event");
        QTest::addColumn<SessionState>("expectedState");
        QTest::newRow("finished with a reflection")
            << SessionEvent::stopWorking({false}) << S::session_reflect;
        QTest::newRow("finished into a break")
            << SessionEvent::takeRest({std::nullopt, std::nullopt, true}) << S::rest;
        QTest::newRow("recorded and repeated")
            << SessionEvent(K::recordCurrentAndStartNewSession) << S::breathe;
        QTest::newRow("+5") << SessionEvent(K::incrementTimerByFive) << S::session;
    }

    void withdrawnWhenTheEndIsLeft()
    {
        QFETCH(SessionEvent, event);
        QFETCH(SessionState, expectedState);
        DesktopMachine d(m_bus, m_folder.path());
        QVERIFY(d.serverStarted);
        d.machine.startFocus();
        // 1501 seconds, one more than a 25 minute focus, which brings the machine to its end.
        d.machine.advance(25 * 60 + 1);
        QVERIFY(d.machine.state() == S::session_end);
        QTRY_VERIFY(d.sessionEndedId() != 0);
        // The id is kept so that the later check concerns this very notice and not another with
        // the same title.
        const uint shown = d.sessionEndedId();
        QVERIFY(!d.server.closed.contains(shown));

        // The notice has been up for three minutes of virtual time when the event arrives, so its
        // removal is tested apart from its showing.
        d.machine.advance(3 * 60);
        d.machine.m().event(event);
        QVERIFY(d.machine.state() == expectedState);
        QTRY_VERIFY(d.server.closed.contains(shown));
    }

private:
    PrivateBus m_bus;
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestSessionEndNotice)
#include "test_session_end_notice.moc"
