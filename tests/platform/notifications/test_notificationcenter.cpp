#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"

#include "platform/notifications/DBusNotificationCenter.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <time.h>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(kairu::WeeklyTrigger)

namespace {

void setTimeZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

QDateTime berlin(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin"));
}

QDateTime newYork(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("America/New_York"));
}

const QString kSessionCategory = u"category.session"_qs;

NotificationRequest request(const QString& identifier, NotificationTrigger trigger = {},
                            QString category = kSessionCategory)
{
    return {identifier,
            {u"Session ended"_qs,
             u"Write <report> & send"_qs,
             u"confident.wav"_qs,
             std::move(category),
             {{u"intention"_qs, u"Write"_qs}}},
            trigger};
}

} // namespace

class TestNotificationCenter : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        Fixture(PrivateBus& bus, const QString& folder,
                QStringList capabilities = FakeNotificationServer::allCapabilities(), bool withServer = true)
            : server(bus.connect(u"server"_qs), std::move(capabilities)), bus(bus), folder(folder)
        {
            if (withServer)
                serverStarted = server.start();
            makeCenter();
        }

        void makeCenter()
        {
            center.reset();
            center = std::make_unique<DBusNotificationCenter>(
                bus.connect(u"app"_qs), clock, scheduler,
                DBusNotificationCenter::Options{u"Kairu"_qs, u"com.kairuhq.test"_qs,
                                                QDir(folder).filePath(u"schedule.json"_qs),
                                                [](const QString& name) { return u"/sounds/"_qs + name; },
                                                [this](const QString& name) { played << name; }});
            center->setCategories({{kSessionCategory,
                                    {{u"finish"_qs, u"Finish session"_qs, false},
                                     {u"abandon"_qs, u"Abandon session"_qs, true}}}});
        }

        // Shows one request at once and waits until the server has answered for it.
        uint showNow(const QString& identifier)
        {
            const int before = int(server.notifications.size());
            center->add(request(identifier));
            if (!QTest::qWaitFor([&] { return server.notifications.size() > before; }))
                return 0;
            QTest::qWait(50); // the answer travels back
            return server.notifications.last().id;
        }

        FakeNotificationServer server;
        PrivateBus& bus;
        QString folder;
        ManualClock clock{berlin(2026, 3, 27, 9, 0)}; // a Friday, before the spring change
        ManualScheduler scheduler{clock};
        QStringList played;
        bool serverStarted = false;
        std::unique_ptr<DBusNotificationCenter> center;
    };

private Q_SLOTS:
    void initTestCase()
    {
        setTimeZone("Europe/Berlin");
        if (!PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    }

    void init()
    {
        QVERIFY(m_folder.isValid());
        QFile::remove(schedulePath());
    }
    void cleanup() { setTimeZone("Europe/Berlin"); }

    // What reaches the server for each set of capabilities: buttons only where it draws them, the body
    // escaped only where it reads markup, the sound file only where it plays sounds (else the app plays it).
    void wireFormat_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("soundFile");
        QTest::addColumn<QStringList>("playedByApp");
        const QStringList buttons{u"finish"_qs, u"Finish session"_qs, u"abandon"_qs, u"Abandon session"_qs};
        QTest::newRow("everything") << FakeNotificationServer::allCapabilities() << buttons
                                    << u"Write &lt;report&gt; &amp; send"_qs << u"/sounds/confident.wav"_qs
                                    << QStringList{};
        QTest::newRow("plain text, no buttons, silent")
            << QStringList{u"body"_qs} << QStringList{} << u"Write <report> & send"_qs << QString()
            << QStringList{u"confident.wav"_qs};
        QTest::newRow("buttons but no sound")
            << QStringList{u"actions"_qs, u"body"_qs} << buttons << u"Write <report> & send"_qs << QString()
            << QStringList{u"confident.wav"_qs};
    }
    void wireFormat()
    {
        QFETCH(QStringList, capabilities);
        Fixture f(m_bus, m_folder.path(), capabilities);
        QVERIFY(f.serverStarted);
        QVERIFY(f.showNow(u"one"_qs) != 0);
        const auto& n = f.server.notifications.first();
        QCOMPARE(n.appName, u"Kairu"_qs);
        QCOMPARE(n.summary, u"Session ended"_qs);
        QTEST(n.body, "body");
        QTEST(n.actions, "actions");
        QCOMPARE(n.hints.value(u"urgency"_qs).toInt(), 1);
        QCOMPARE(n.hints.value(u"urgency"_qs).metaType(), QMetaType::fromType<uchar>());
        QCOMPARE(n.hints.value(u"desktop-entry"_qs).toString(), u"com.kairuhq.test"_qs);
        QTEST(n.hints.value(u"sound-file"_qs).toString(), "soundFile");
        QCOMPARE(n.expireTimeout, -1);
        QTEST(f.played, "playedByApp");
        // The capabilities are asked once for this owner.
        QVERIFY(f.showNow(u"two"_qs) != 0);
        QCOMPARE(f.server.capabilityCalls, 1);
    }

    // A timed request is shown at its instant, not a millisecond earlier; a new request of the same
    // identifier replaces the pending one; a removed one never shows.
    void intervalTrigger()
    {
        Fixture f(m_bus, m_folder.path());
        f.center->add(request(u"end"_qs, IntervalTrigger{1500}));
        f.center->add(request(u"soon"_qs, IntervalTrigger{60}));
        f.center->add(request(u"soon"_qs, IntervalTrigger{120}));
        f.center->add(request(u"gone"_qs, IntervalTrigger{10}));
        f.center->removePendingRequests({u"gone"_qs});
        QCOMPARE(f.center->pendingRequestIdentifiers(), (QStringList{u"end"_qs, u"soon"_qs}));
        QCOMPARE(*f.center->fireDate(u"end"_qs), f.clock.now().addSecs(1500));

        f.scheduler.advance(120s - 1ms);
        QTest::qWait(100);
        QVERIFY(f.server.notifications.isEmpty());
        f.scheduler.advance(1ms);
        QTRY_COMPARE(f.server.notifications.size(), 1);
        QCOMPARE(f.center->pendingRequestIdentifiers(), QStringList{u"end"_qs});
        f.scheduler.advance(1500s);
        QTRY_COMPARE(f.server.notifications.size(), 2);
        QVERIFY(f.center->pendingRequestIdentifiers().isEmpty());
    }

    // The next local time of a weekly request, across the spring and autumn changes.
    void nextFireDate_data()
    {
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<WeeklyTrigger>("trigger");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("later today") << berlin(2026, 3, 27, 9, 0) << WeeklyTrigger{6, 10, 0}
                                     << berlin(2026, 3, 27, 10, 0);
        QTest::newRow("exactly now is next week")
            << berlin(2026, 3, 27, 10, 0) << WeeklyTrigger{6, 10, 0} << berlin(2026, 4, 3, 10, 0);
        QTest::newRow("Monday after the spring change keeps 10:00")
            << berlin(2026, 3, 27, 9, 0) << WeeklyTrigger{2, 10, 0} << berlin(2026, 3, 30, 10, 0);
        QTest::newRow("a skipped time fires when the clock jumps")
            << berlin(2026, 3, 27, 9, 0) << WeeklyTrigger{1, 2, 30} << berlin(2026, 3, 29, 3, 0);
        QTest::newRow("a time seen twice fires the first time")
            << berlin(2026, 10, 23, 9, 0) << WeeklyTrigger{1, 2, 30}
            << QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC);
        QTest::newRow("Saturday evening")
            << berlin(2026, 3, 27, 9, 0) << WeeklyTrigger{7, 21, 45} << berlin(2026, 3, 28, 21, 45);
        QTest::newRow("bounded to tomorrow, today's time waits a week")
            << berlin(2026, 3, 27, 9, 0) << WeeklyTrigger{6, 10, 0, berlin(2026, 3, 28, 0, 0)}
            << berlin(2026, 4, 3, 10, 0);
        QTest::newRow("bounded to tomorrow, another day keeps its time")
            << berlin(2026, 3, 27, 9, 0) << WeeklyTrigger{7, 21, 45, berlin(2026, 3, 28, 0, 0)}
            << berlin(2026, 3, 28, 21, 45);
        QTest::newRow("a bound equal to the time lets it fire")
            << berlin(2026, 3, 27, 9, 0) << WeeklyTrigger{6, 10, 0, berlin(2026, 3, 27, 10, 0)}
            << berlin(2026, 3, 27, 10, 0);
        QTest::newRow("a bound in the past is none")
            << berlin(2026, 3, 27, 9, 0) << WeeklyTrigger{6, 10, 0, berlin(2026, 3, 20, 0, 0)}
            << berlin(2026, 3, 27, 10, 0);
    }
    void nextFireDate()
    {
        QFETCH(QDateTime, after);
        QFETCH(WeeklyTrigger, trigger);
        QFETCH(QDateTime, expected);
        QCOMPARE(kairu::nextFireDate(trigger, after).toUTC(), expected.toUTC());
    }

    // A weekly request fires at its local time, then again a week later at the same local time although the
    // clocks changed in between; a change of zone moves it to the new zone's time, a timed request keeps its
    // instant.
    void weeklyAcrossChanges()
    {
        Fixture f(m_bus, m_folder.path());
        f.center->add(request(u"monday"_qs, WeeklyTrigger{2, 10, 0}));
        f.center->add(request(u"tuesday"_qs, WeeklyTrigger{3, 10, 0}));
        f.center->add(request(u"timed"_qs, IntervalTrigger{3600}));
        f.scheduler.advance(std::chrono::milliseconds(f.clock.now().msecsTo(berlin(2026, 3, 30, 10, 0))));
        QTRY_COMPARE(f.server.notifications.size(), 2);
        QCOMPARE(*f.center->fireDate(u"monday"_qs), berlin(2026, 4, 6, 10, 0));

        const QDateTime timed = f.clock.now().addSecs(600);
        f.center->add(request(u"timed"_qs, IntervalTrigger{600}));
        setTimeZone("America/New_York");
        f.center->rearm();
        QCOMPARE(f.center->fireDate(u"tuesday"_qs)->toUTC(), newYork(2026, 3, 31, 10, 0).toUTC());
        QCOMPARE(f.center->fireDate(u"monday"_qs)->toUTC(), newYork(2026, 4, 6, 10, 0).toUTC());
        QCOMPARE(*f.center->fireDate(u"timed"_qs), timed);
    }

    // Once shown, a weekly request is not shown again that day, whatever comes between: New York's Monday
    // 10:00 is still ahead when Berlin's has passed. The next week's is shown.
    void weeklyShownOncePerWeek_data()
    {
        QTest::addColumn<bool>("addedAgain");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("zone change") << false << false;
        QTest::newRow("zone change, then added again") << true << false;
        QTest::newRow("restart in the new zone") << false << true;
        QTest::newRow("restart in the new zone, then added again") << true << true;
    }
    void weeklyShownOncePerWeek()
    {
        QFETCH(bool, addedAgain);
        QFETCH(bool, restarted);
        Fixture f(m_bus, m_folder.path());
        f.center->add(request(u"monday"_qs, WeeklyTrigger{2, 10, 0}));
        f.scheduler.advance(std::chrono::milliseconds(f.clock.now().msecsTo(berlin(2026, 3, 30, 10, 0))));
        QTRY_COMPARE(f.server.notifications.size(), 1);

        setTimeZone("America/New_York"); // Monday 04:00 there
        if (restarted)
            f.makeCenter();
        else
            f.center->rearm();
        if (addedAgain) {
            f.center->removePendingRequests({u"monday"_qs});
            f.center->add(request(u"monday"_qs, WeeklyTrigger{2, 10, 0}));
        }
        QCOMPARE(f.center->fireDate(u"monday"_qs)->toUTC(), newYork(2026, 4, 6, 10, 0).toUTC());
        f.scheduler.advance(std::chrono::milliseconds(f.clock.now().msecsTo(newYork(2026, 4, 6, 10, 0))));
        // The server has seen everything sent before its answer to this.
        const QFuture<bool> answered = f.center->serverAnswers();
        QTRY_VERIFY(answered.isFinished());
        QCOMPARE(f.server.notifications.size(), 2);
    }

    // A weekly time that passed while the computer slept is shown on waking, then set for next week.
    void missedWhileAsleep()
    {
        Fixture f(m_bus, m_folder.path());
        f.center->add(request(u"friday"_qs, WeeklyTrigger{6, 10, 0}));
        f.clock.set(berlin(2026, 3, 27, 14, 0)); // the timers did not run during the sleep
        f.center->rearm();
        f.scheduler.runDue();
        QTRY_COMPARE(f.server.notifications.size(), 1);
        QCOMPARE(*f.center->fireDate(u"friday"_qs), berlin(2026, 4, 3, 10, 0));
    }

    // Repeating requests outlive the process: a new centre over the same file arms them again; the timed
    // ones are not kept.
    void restartRearmsRepeating()
    {
        {
            Fixture f(m_bus, m_folder.path());
            f.center->add(request(u"reminder_2"_qs, WeeklyTrigger{2, 10, 0}));
            f.center->add(request(u"timed"_qs, IntervalTrigger{60}));
        }
        QVERIFY(QFile::exists(schedulePath()));
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(schedulePath()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);

        Fixture f(m_bus, m_folder.path());
        QCOMPARE(f.center->pendingRequestIdentifiers(), QStringList{u"reminder_2"_qs});
        QCOMPARE(*f.center->fireDate(u"reminder_2"_qs), berlin(2026, 3, 30, 10, 0));
        f.scheduler.advance(std::chrono::milliseconds(f.clock.now().msecsTo(berlin(2026, 3, 30, 10, 0))));
        QTRY_COMPARE(f.server.notifications.size(), 1);
        QCOMPARE(f.server.notifications.first().body, u"Write &lt;report&gt; &amp; send"_qs);

        // Removed reminders stay removed after the next start.
        f.center->removePendingRequests({u"reminder_2"_qs});
        f.center.reset();
        f.makeCenter();
        QVERIFY(f.center->pendingRequestIdentifiers().isEmpty());
    }

    // A damaged file is set aside and reported; the centre starts empty and writes a good file at the next
    // repeating request.
    void damagedScheduleFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not JSON") << QByteArray("{\"version\":1,\"requests\":[");
        QTest::newRow("impossible hour")
            << QByteArray(R"({"version":1,"requests":[{"identifier":"a","title":"","body":"","sound":"",)"
                          R"("category":"","userInfo":{},"weekday":2,"hour":25,"minute":0}]})");
        QTest::newRow("missing field") << QByteArray(R"({"version":1,"requests":[{"identifier":"a"}]})");
        QTest::newRow("bound not a date")
            << QByteArray(R"({"version":1,"requests":[{"identifier":"a","title":"","body":"","sound":"",)"
                          R"("category":"","userInfo":{},"weekday":2,"hour":10,"minute":0,"notBefore":7}]})");
        QTest::newRow("other version") << QByteArray(R"({"version":7,"requests":[]})");
    }
    void damagedScheduleFile()
    {
        QFETCH(QByteArray, contents);
        QFile file(schedulePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The notification schedule was set aside"_qs));
        Fixture f(m_bus, m_folder.path());
        QVERIFY(f.center->pendingRequestIdentifiers().isEmpty());
        QVERIFY(QFile::exists(schedulePath() + u".corrupt"_qs));
        QVERIFY(!QFile::exists(schedulePath()));

        f.center->add(request(u"reminder_7"_qs, WeeklyTrigger{7, 21, 45}));
        f.center.reset();
        f.makeCenter();
        QCOMPARE(f.center->pendingRequestIdentifiers(), QStringList{u"reminder_7"_qs});
        QFile::remove(schedulePath() + u".corrupt"_qs);
    }

    // Callers take an answer to mean the server has what was shown before they asked. A notification shown by a
    // centre that has not yet read the server's capabilities waits for them; the answer waits behind it.
    void answerComesAfterWaitingNotifications()
    {
        Fixture f(m_bus, m_folder.path());
        f.server.setHoldReplies(true);
        f.center->add(request(u"waiting"_qs));
        QTRY_COMPARE(f.server.capabilityCalls, 1);
        const QFuture<bool> answered = f.center->serverAnswers();
        f.server.setHoldReplies(false);
        f.server.release();
        QTRY_VERIFY(answered.isFinished());
        QVERIFY(answered.result());
        QCOMPARE(f.server.calls,
                 (QStringList{u"GetCapabilities"_qs, u"Notify"_qs, u"GetServerInformation"_qs}));
    }

    // A button counts only when the server that owns the name sends it for a notification this process
    // showed and still tracks; everything else, however well formed, is ignored.
    void answersFromTheServerOnly()
    {
        Fixture f(m_bus, m_folder.path());
        QSignalSpy responses(f.center.get(), &NotificationCenter::responded);
        const uint shown = f.showNow(u"mine"_qs);
        QVERIFY(shown != 0);

        FakeNotificationServer stranger(m_bus.connect(u"stranger"_qs));
        stranger.sendActionInvoked(shown, u"finish"_qs);
        f.server.sendActionInvoked(shown + 100, u"finish"_qs);
        QTest::qWait(100);
        QCOMPARE(responses.size(), 0);

        f.server.sendActionInvoked(shown, u"finish"_qs);
        QTRY_COMPARE(responses.size(), 1);
        const auto response = responses.first().first().value<NotificationCenterResponse>();
        QCOMPARE(response,
                 (NotificationCenterResponse{
                     u"mine"_qs, kSessionCategory, u"finish"_qs, {{u"intention"_qs, u"Write"_qs}}}));

        // Closed by the server: no longer tracked, so a late button does nothing.
        f.server.sendNotificationClosed(shown);
        QTest::qWait(50);
        f.server.sendActionInvoked(shown, u"finish"_qs);
        QTest::qWait(100);
        QCOMPARE(responses.size(), 1);
    }

    // A new server owner starts afresh: the old one's ids mean nothing and its capabilities are asked again.
    void newOwner()
    {
        Fixture f(m_bus, m_folder.path());
        QSignalSpy responses(f.center.get(), &NotificationCenter::responded);
        const uint shown = f.showNow(u"mine"_qs);
        f.server.stop();
        FakeNotificationServer next(m_bus.connect(u"next"_qs), {u"body"_qs});
        QVERIFY(next.start());
        QTest::qWait(100);
        next.sendActionInvoked(shown, u"finish"_qs);
        QTest::qWait(100);
        QCOMPARE(responses.size(), 0);

        f.center->add(request(u"again"_qs));
        QTRY_COMPARE(next.notifications.size(), 1);
        QCOMPARE(next.capabilityCalls, 1);
        QVERIFY(next.notifications.first().actions.isEmpty());
    }

    // Removing a shown notification closes it on the server; one withdrawn while the server had not answered
    // yet is closed as soon as its id arrives; a replaced one is replaced on the server.
    void closing()
    {
        Fixture f(m_bus, m_folder.path());
        const uint first = f.showNow(u"a"_qs);
        f.center->removeDeliveredNotifications({u"a"_qs});
        QTRY_COMPARE(f.server.closed, QList<uint>{first});

        const uint second = f.showNow(u"b"_qs);
        QVERIFY(f.showNow(u"b"_qs) != 0);
        QCOMPARE(f.server.notifications.last().replacesId, second);

        f.server.setHoldReplies(true);
        f.center->add(request(u"c"_qs));
        QTRY_COMPARE(f.server.notifications.size(), 4);
        f.center->removeAllDeliveredNotifications();
        QTRY_COMPARE(f.server.closed.size(), 2); // b, while c's id is not known yet
        f.server.release();
        QTRY_COMPARE(f.server.closed.size(), 3);
        QCOMPARE(f.server.closed.last(), f.server.notifications.last().id);
    }

    // Without a server every call ends quietly and the failure is logged once; the sound still plays.
    void noServer()
    {
        Fixture f(m_bus, m_folder.path(), {}, false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"No notification server answers"_qs));
        f.center->add(request(u"a"_qs));
        QTRY_COMPARE(f.played, QStringList{u"confident.wav"_qs});
        f.center->add(request(u"b"_qs));
        QTRY_COMPARE(f.played.size(), 2); // no second warning: ignoreMessage would fail on it
        f.center->removeAllDeliveredNotifications();
    }

    // A server that does not answer holds nothing up: later requests are taken and the withdrawn ones are
    // never shown once it answers.
    void serverThatDoesNotAnswer()
    {
        Fixture f(m_bus, m_folder.path());
        f.server.setHoldReplies(true);
        f.center->add(request(u"a"_qs));
        f.center->add(request(u"b"_qs, IntervalTrigger{5}));
        QCOMPARE(f.center->pendingRequestIdentifiers(), QStringList{u"b"_qs});
        QTRY_COMPARE(f.server.capabilityCalls, 1);
        f.center->removeDeliveredNotifications({u"a"_qs});
        f.server.release();
        QTest::qWait(100);
        QVERIFY(f.server.notifications.isEmpty());
    }

private:
    QString schedulePath() const { return m_folder.filePath(u"schedule.json"_qs); }

    PrivateBus m_bus;
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "test_notificationcenter.moc"
