/*
 * Checks which notification requests the service makes and what becomes of them on a desktop. Most
 * tests use Fixture, whose recording center keeps the requests in lists that are compared as short
 * text lines. The wire and restart tests use DesktopFixture instead, which puts the real D-Bus
 * center between a private bus, a fake server and a hand-driven clock. There, time moves only when
 * a test advances the scheduler, and messages arrive only while the event loop runs.
 */
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"

#include "app/model/FixedProjectService.h"
#include "app/model/Localization.h"
#include "app/notify/AppNotificationService.h"
#include "app/notify/types/DailyReminderRepository.h"
#include "app/notify/types/NotificationCategories.h"
#include "platform/notifications/DBusNotificationCenter.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <time.h>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using Kind = localNotificationType::Kind;

namespace {

// Turns the integer from a data row back into a notification type, filling in fixed texts for the
// kinds that need them. The return after the switch is reached only by a number that matches no
// case.
localNotificationType typeOf(int kind)
{
    switch (Kind(kind)) {
    case Kind::appBlock:
        return localNotificationType::appBlock(u"Mail"_qs);
    case Kind::windowTracker:
        return localNotificationType::windowTracker(u"Write"_qs, u"Work"_qs, u"report"_qs);
    case Kind::session:
        return localNotificationType::session();
    case Kind::sessionEndingSoon:
        return localNotificationType::sessionEndingSoon();
    case Kind::sessionEnded:
        return localNotificationType::sessionEnded();
    case Kind::sessionPaused:
        return localNotificationType::sessionPaused();
    case Kind::rest:
        return localNotificationType::rest();
    case Kind::restEndingSoon:
        return localNotificationType::restEndingSoon();
    case Kind::restEnded:
        return localNotificationType::restEnded();
    }
    return localNotificationType::session();
}

// "<identifier without its stem>@<delay in seconds>", or "@now" for a request shown at once.
QStringList describe(const QList<NotificationRequest>& requests)
{
    QStringList lines;
    for (const NotificationRequest& r : requests) {
        QString when = u"now"_qs;
        // The trigger is a variant. If it holds neither an interval nor a weekly time, the text
        // stays "now".
        if (const auto* interval = std::get_if<IntervalTrigger>(&r.trigger))
            when = QString::number(interval->seconds);
        else if (const auto* weekly = std::get_if<WeeklyTrigger>(&r.trigger))
            when =
                u"%1 %2:%3"_qs.arg(weekly->weekday).arg(weekly->hour).arg(weekly->minute, 2, 10, QChar(u'0'));
        // Keeps only what follows the last dot of the identifier. A weekly trigger for day 1 at
        // 8:05 ends as "@1 8:05": the minute is padded to two digits, the hour is not.
        lines << r.identifier.section(u'.', -1) + u'@' + when;
    }
    return lines;
}

// Builds the expected lines of a numbered series. Numbering starts at 1, so delays {60, 90} with
// the stem "x" give "x_1@60" and "x_2@90".
QStringList series(const QString& stem, const QList<double>& delays)
{
    QStringList lines;
    for (int k = 1; k <= delays.size(); ++k)
        lines << u"%1_%2@%3"_qs.arg(stem).arg(k).arg(delays[k - 1]);
    return lines;
}

const Project kWork{u"P1"_qs, u"Work"_qs, {}, ProjectStatus::active, {}};
const Project kActive{u"P2"_qs, u"Errands"_qs, {}, ProjectStatus::active, {}};

// The zone is named explicitly, so the result does not depend on the process's local time zone.
QDateTime berlin(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin"));
}

} // namespace

class TestAppNotification : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members are built in the order they are declared, and service takes the other two, so it
        // has to stay last. Both projects can be found by id, and kActive is the selected one.
        std::shared_ptr<RecordingNotificationCenter> center = std::make_shared<RecordingNotificationCenter>();
        testing::FixedProjectService projects{{kWork, kActive}, kActive};
        AppNotificationService service{center, projects};
    };

private Q_SLOTS:
    void initTestCase()
    {
        // Several rows build a QDateTime without a zone, which means local time, and expect local
        // hours back. tzset() makes the C library pick up the new variable, so this has to run
        // before such a date is used.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    // The tests over the desktop's channel get a bus of their own; the others need none.
    void init()
    {
        // Runs before each test function and data row. A skip here skips that test alone, and the
        // bus is started once and then reused by the later rows.
        if (QByteArray(QTest::currentTestFunction()).startsWith("actionsOnTheWire") ||
            QByteArray(QTest::currentTestFunction()) == "restartRearmsReminders") {
            if (!PrivateBus::available())
                QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
            if (!m_busStarted)
                m_busStarted = m_bus.start();
            QVERIFY2(m_busStarted, "dbus-daemon did not start");
        }
    }

    // What each kind schedules, with which delays, from the timer's numbers.
    void registerSchedules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("secondRemaining");
        QTest::addColumn<double>("overflowSecondInterval");
        QTest::addColumn<double>("endingSoonDurationSecond");
        QTest::addColumn<QStringList>("expected");
        // The kind column holds plain integers, which typeOf() converts back.
        const int session = int(Kind::session), soon = int(Kind::sessionEndingSoon);
        QTest::newRow("session end") << session << 1500.0 << 0.0 << 0.0
                                     << QStringList{u"notification_session@1500"_qs};
        // A remaining time of 0 or less becomes a delay of 0.1 seconds, so an end that is already
        // due is still scheduled.
        QTest::newRow("session end now")
            << session << 0.0 << 0.0 << 0.0 << QStringList{u"notification_session@0.1"_qs};
        QTest::newRow("session end passed")
            << session << -5.0 << 0.0 << 0.0 << QStringList{u"notification_session@0.1"_qs};
        QTest::newRow("break end") << int(Kind::rest) << 300.0 << 0.0 << 0.0
                                   << QStringList{u"notification_rests@300"_qs};
        // The delay is the remaining time minus the lead: 1500 - 120 = 1380.
        QTest::newRow("ending soon, lead 120")
            << soon << 1500.0 << 0.0 << 120.0 << QStringList{u"notification_session_ending_soon@1380"_qs};
        // A lead below 60 counts as 60, hence 1500 - 60 = 1440.
        QTest::newRow("ending soon, lead raised to 60")
            << soon << 1500.0 << 0.0 << 0.0 << QStringList{u"notification_session_ending_soon@1440"_qs};
        // Nothing is scheduled unless the remaining time exceeds the lead by more than 60 seconds.
        // Here 180 equals 120 + 60, so the list is empty.
        QTest::newRow("ending soon, 180 <= 120 + 60") << soon << 180.0 << 0.0 << 120.0 << QStringList{};
        QTest::newRow("ending soon, 120 <= 60 + 60") << soon << 120.0 << 0.0 << 30.0 << QStringList{};
        // One second past the limit: the lead of 30 is raised to 60, 121 is more than 120, and the
        // delay is 121 - 60 = 61.
        QTest::newRow("ending soon, 121")
            << soon << 121.0 << 0.0 << 30.0 << QStringList{u"notification_session_ending_soon@61"_qs};
        QTest::newRow("break ending soon") << int(Kind::restEndingSoon) << 600.0 << 0.0 << 120.0
                                           << QStringList{u"notification_rest_ending_soon@480"_qs};
        // Request k comes at the remaining time plus k intervals: 1500 + 300 = 1800 for the first,
        // 1500 + 12 * 300 = 5100 for the twelfth.
        QTest::newRow("session went too long")
            << int(Kind::sessionEnded) << 1500.0 << 300.0 << 120.0
            << series(u"notification_session_ended"_qs,
                      {1800, 2100, 2400, 2700, 3000, 3300, 3600, 3900, 4200, 4500, 4800, 5100});
        // A pause counts from now and ignores the 1500 seconds remaining. Request k is due at k *
        // 30 with a floor of 60, so the first two both fall on 60.
        QTest::newRow("pause went too long, first raised to 60")
            << int(Kind::sessionPaused) << 1500.0 << 30.0 << 0.0
            << series(u"notification_session_pauses"_qs,
                      {60, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360});
        // With an interval of 10 the first six products, 10 to 60, all end at the floor of 60; the
        // seventh is the first to pass it, at 70.
        QTest::newRow("break went too long, floor of 60")
            << int(Kind::restEnded) << 0.0 << 10.0 << 0.0
            << series(u"notification_rest_ended"_qs, {60, 60, 60, 60, 60, 60, 70, 80, 90, 100, 110, 120});
        QTest::newRow("app blocked, at once")
            << int(Kind::appBlock) << 0.0 << 0.0 << 0.0 << QStringList{u"app_block@now"_qs};
        // NaN compares false with every number, so a limit can let it through depending on how its
        // comparison is written. It has to end at the same 0.1 as a time that has passed.
        QTest::newRow("not a number is no time")
            << session << qQNaN() << 0.0 << 0.0 << QStringList{u"notification_session@0.1"_qs};
    }
    void registerSchedules()
    {
        QFETCH(int, kind);
        QFETCH(double, secondRemaining);
        QFETCH(double, overflowSecondInterval);
        QFETCH(double, endingSoonDurationSecond);
        Fixture f;
        f.service.register_(typeOf(kind), u"Write"_qs, u"Work"_qs, secondRemaining, 1500,
                            overflowSecondInterval, endingSoonDurationSecond);
        // Joining both lists lets one table cover scheduled and immediate requests. QTEST compares
        // with the row's column of the given name.
        QTEST(describe(f.center->pending + f.center->shown), "expected");
    }

    // Each request of a series keeps its own body: the overrun grows with its number.
    void seriesBodiesGrow()
    {
        Fixture f;
        f.service.register_(localNotificationType::sessionEnded(), u"Write"_qs, u"Work"_qs, 1500, 1500, 300,
                            0);
        QCOMPARE(f.center->pending.size(), 12);
        // The minutes are the request's delay divided by 60: 1800 seconds give 30, and the last
        // request's 5100 seconds give 85.
        QCOMPARE(f.center->pending.first().content.body, u"Write ended 30 minutes ago"_qs);
        QCOMPARE(f.center->pending.last().content.body, u"Write ended 85 minutes ago"_qs);
        QCOMPARE(f.center->pending.first().content.sound, u"confident.wav"_qs);
        QCOMPARE(f.center->pending.first().content.categoryIdentifier,
                 AppNotificationCategory::Session::identifier());
        QCOMPARE(f.center->categories, AppNotificationCategory::all());
    }

    // A pause withdraws the pending session end before its series is scheduled.
    void pauseWithdrawsSessionEnd()
    {
        Fixture f;
        f.service.register_(localNotificationType::session(), u"Write"_qs, u"Work"_qs, 1500, 0, 0, 0);
        // The interval of 60 yields the twelve pause requests that are counted below.
        f.service.register_(localNotificationType::sessionPaused(), u"Write"_qs, u"Work"_qs, 1500, 0, 60, 0);
        QVERIFY(!f.center->pendingRequestIdentifiers().contains(u"com.kairuhq.notification_session"_qs));
        QCOMPARE(f.center->pending.size(), 12);
        // This is the complete removal log since the fixture was made, so it also shows that
        // scheduling the session end removed nothing.
        QCOMPARE(f.center->removals, (QStringList{u"pending:com.kairuhq.notification_session"_qs,
                                                  u"delivered:com.kairuhq.notification_session"_qs}));
    }

    // A series kind clears suffixes 0 to 12, pending then delivered; any other kind its one identifier.
    void clear_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("identifiers");
        QStringList restEnded;
        // Registering numbers its requests from 1 to 12, so the range cleared here is one wider at
        // the bottom.
        for (int k = 0; k <= 12; ++k)
            restEnded << u"com.kairuhq.notification_rest_ended_%1"_qs.arg(k);
        QTest::newRow("break went too long") << int(Kind::restEnded) << restEnded;
        QTest::newRow("break end") << int(Kind::rest) << QStringList{u"com.kairuhq.notification_rests"_qs};
    }
    void clear()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, identifiers);
        Fixture f;
        f.service.clear(typeOf(kind));
        QStringList expected;
        for (const QString& id : identifiers)
            expected << u"pending:"_qs + id;
        for (const QString& id : identifiers)
            expected << u"delivered:"_qs + id;
        QCOMPARE(f.center->removals, expected);
    }

    // Clearing the timer's notifications leaves the daily reminders pending; clearing all does not.
    void clearTimerNotificationsLeavesReminders()
    {
        Fixture f;
        // The flags start with Sunday at index 0, while weekday numbers start at 1. Indexes 1 and
        // 6 are therefore Monday and Saturday, with the suffixes 2 and 7 expected below.
        f.service.registerDailyReminder(DailyReminder{{false, true, false, false, false, false, true},
                                                      QDateTime(QDate(2026, 3, 27), QTime(10, 0))},
                                        QDateTime());
        f.service.register_(localNotificationType::session(), u"Write"_qs, u"Work"_qs, 1500, 0, 0, 0);
        f.service.register_(localNotificationType::sessionEnded(), u"Write"_qs, u"Work"_qs, 1500, 0, 300, 0);
        // Empties the log so that first() below is the first removal made by
        // clearTimerNotifications() and not one from the setup.
        f.center->removals.clear();
        // With the recording center the returned operation has already finished, so the lists can
        // be read without waiting.
        QVERIFY(f.service.clearTimerNotifications().isFinished());
        QCOMPARE(f.center->pendingRequestIdentifiers(),
                 (QStringList{u"com.kairuhq.notification_remind_to_work_2"_qs,
                              u"com.kairuhq.notification_remind_to_work_7"_qs}));
        QCOMPARE(f.center->removals.first(), u"delivered:*"_qs);

        f.service.clearAll();
        QVERIFY(f.center->pendingRequestIdentifiers().isEmpty());
    }

    // One weekly request per chosen weekday at the reminder's local hour and minute, none before the given
    // moment; a new reminder replaces all of the old one's.
    void dailyReminders_data()
    {
        QTest::addColumn<QList<bool>>("weekdays");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QStringList>("expected");
        const QString stem = u"notification_remind_to_work_"_qs;
        QTest::newRow("the default") << QList<bool>{false, true, true, true, true, true, false}
                                     << QDateTime(QDate(2026, 3, 27), QTime(10, 0))
                                     << QStringList{stem + u"2@2 10:00"_qs, stem + u"3@3 10:00"_qs,
                                                    stem + u"4@4 10:00"_qs, stem + u"5@5 10:00"_qs,
                                                    stem + u"6@6 10:00"_qs};
        // Berlin is still one hour ahead of UTC on this date, so the stored time is 20:45 UTC.
        // Reading the hour without converting to local time would give 20 instead of 21.
        QTest::newRow("Saturday 21:45, stored in UTC")
            << QList<bool>{false, false, false, false, false, false, true}
            << berlin(2026, 3, 28, 21, 45).toUTC() << QStringList{stem + u"7@7 21:45"_qs};
        // Seven reminders are registered before this one, so an empty result shows that choosing
        // no weekday still removes the old ones.
        QTest::newRow("no weekday") << QList<bool>(7, false) << QDateTime(QDate(2026, 3, 27), QTime(10, 0))
                                    << QStringList{};
        QTest::newRow("an eighth day is ignored")
            << QList<bool>{true, false, false, false, false, false, false, true}
            << QDateTime(QDate(2026, 3, 27), QTime(8, 5)) << QStringList{stem + u"1@1 8:05"_qs};
    }
    void dailyReminders()
    {
        QFETCH(QList<bool>, weekdays);
        QFETCH(QDateTime, date);
        Fixture f;
        const QDateTime tomorrow = berlin(2026, 3, 28, 0, 0);
        // Fills all seven weekdays at 7:00 first. Any request that survived the second
        // registration would appear as an extra line in the comparison.
        f.service.registerDailyReminder(
            DailyReminder{QList<bool>(7, true), QDateTime(QDate(2026, 3, 27), QTime(7, 0))}, QDateTime());
        f.service.registerDailyReminder(DailyReminder{weekdays, date}, tomorrow);
        QTEST(describe(f.center->pending), "expected");
        for (const NotificationRequest& r : f.center->pending) {
            // The start limit has to be stored in every request, since a weekly trigger holds only
            // a weekday, an hour and a minute besides it.
            QCOMPARE(std::get<WeeklyTrigger>(r.trigger).notBefore, tomorrow);
            QCOMPARE(r.content.title, u"Let's get focused"_qs);
            QCOMPARE(r.content.sound, u"confident.wav"_qs);
            QVERIFY(r.content.categoryIdentifier.isEmpty());
        }
    }

    // The window tracker's suggestion names the category found for the id, falls back to the selected one,
    // and carries the id it was given.
    void sendReminderToStart_data()
    {
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<QString>("title");
        // The intention contains markup on purpose: title and user info must carry it unchanged,
        // neither stripped nor escaped.
        QTest::newRow("known category") << u"P1"_qs << u"Start now: Work: <b>Write</b>"_qs;
        QTest::newRow("unknown category") << u"gone"_qs << u"Start now: Errands: <b>Write</b>"_qs;
    }
    void sendReminderToStart()
    {
        QFETCH(QString, projectId);
        Fixture f;
        f.service.sendReminderToStart(u"<b>Write</b>"_qs, projectId, u"report"_qs);
        QCOMPARE(f.center->shown.size(), 1);
        const NotificationRequest& r = f.center->shown.first();
        QCOMPARE(r.identifier, u"com.kairuhq.window_tracker"_qs);
        QTEST(r.content.title, "title");
        QCOMPARE(r.content.body, u"This looks like report"_qs);
        QVERIFY(r.content.sound.isEmpty());
        QCOMPARE(r.content.categoryIdentifier, AppNotificationCategory::Idle::identifier());
        // For the unknown category the title names the selected project, yet projectId here is
        // still "gone", the id passed in.
        QCOMPARE(r.content.userInfo,
                 (QVariantMap{{u"intention"_qs, u"<b>Write</b>"_qs}, {u"projectId"_qs, projectId}}));
    }

    // The buttons each kind shows on the desktop, as the server receives them.
    void actionsOnTheWire_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("actions");
        // Action identifiers have a prefix of their own, different from the one on the request
        // identifiers. Comparing whole strings in order pins the prefix and the sequence of the
        // buttons.
        const QString a = u"com.quorvel.kairu.notification."_qs;
        const QStringList session{a + u"start_rest"_qs, a + u"finish_session"_qs, a + u"repeat_session"_qs,
                                  a + u"increment_five_minute"_qs, a + u"abandon_session"_qs};
        const QStringList rest{a + u"start_session"_qs, a + u"finish_rest"_qs,
                               a + u"increment_five_minute"_qs, a + u"abandon_rest"_qs};
        QTest::newRow("app blocked") << int(Kind::appBlock) << QStringList{};
        QTest::newRow("window tracker")
            << int(Kind::windowTracker) << QStringList{a + u"start_session_window_tracker"_qs};
        QTest::newRow("session") << int(Kind::session) << session;
        QTest::newRow("session went too long") << int(Kind::sessionEnded) << session;
        QTest::newRow("ending soon") << int(Kind::sessionEndingSoon)
                                     << QStringList{a + u"increment_five_minute"_qs};
        QTest::newRow("pause") << int(Kind::sessionPaused)
                               << QStringList{a + u"continue_session"_qs, a + u"finish_session"_qs};
        QTest::newRow("break") << int(Kind::rest) << rest;
        QTest::newRow("break went too long") << int(Kind::restEnded) << rest;
    }
    void actionsOnTheWire()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, actions);
        DesktopFixture d(m_bus, m_folder.path());
        QVERIFY(d.server.start());
        // The window tracker's request is made through sendReminderToStart(), the call that takes
        // a project id; the other kinds go through register_().
        if (Kind(kind) == Kind::windowTracker)
            d.service->sendReminderToStart(u"Write"_qs, u"P1"_qs, u"report"_qs);
        else
            d.service->register_(typeOf(kind), u"Write"_qs, u"Work"_qs, 600, 0, 60, 60);
        // One hour of manual time is enough for each kind's first request: the session end is due
        // at 600 seconds, for example, and the ending-soon notice at 600 - 60 = 540.
        d.scheduler.advance(3600s);
        // The message crosses the bus asynchronously, so the check has to keep the event loop
        // turning until it arrives.
        QTRY_VERIFY(!d.server.notifications.isEmpty());
        QStringList identifiers;
        const QStringList wire = d.server.notifications.first().actions;
        // The notification protocol sends actions as a flat list of identifier and label pairs, so
        // every second entry, starting at 0, is an identifier.
        for (int i = 0; i < wire.size(); i += 2)
            identifiers << wire[i];
        QCOMPARE(identifiers, actions);
    }

    // The reminders outlive the app: after a restart (which clears the timer's notifications) the Monday
    // reminder, registered on the Friday before the spring change, is shown at 10:00 local time.
    void restartRearmsReminders()
    {
        {
            // The inner block destroys the first fixture before the second is built. The schedule
            // file in m_folder is what connects the two, which makes this a restart.
            DesktopFixture d(m_bus, m_folder.path());
            d.service->registerDailyReminder(
                DailyReminder{{false, true, false, false, false, false, false}, berlin(2026, 3, 27, 10, 0)},
                QDateTime());
            d.service->register_(localNotificationType::session(), u"Write"_qs, u"Work"_qs, 600, 0, 0, 0);
        }
        DesktopFixture d(m_bus, m_folder.path());
        QVERIFY(d.server.start());
        // Withdraws the session end that was registered before the restart, so only the Monday
        // reminder may remain in the list.
        d.service->clearTimerNotifications();
        QCOMPARE(d.center->pendingRequestIdentifiers(),
                 QStringList{u"com.kairuhq.notification_remind_to_work_2"_qs});
        // From Friday 9:00 to Monday 10:00 is 73 hours on the wall clock but 72 in elapsed time,
        // because one hour is skipped on Sunday. msecsTo() counts elapsed time, and the clock
        // stops one millisecond short.
        d.scheduler.advance(std::chrono::milliseconds(d.clock.now().msecsTo(berlin(2026, 3, 30, 10, 0)) - 1));
        // Gives a notification sent too early the time to cross the bus; without the wait the
        // emptiness check could pass before it arrived.
        QTest::qWait(100);
        QVERIFY(d.server.notifications.isEmpty());
        d.scheduler.advance(1ms);
        QTRY_COMPARE(d.server.notifications.size(), 1);
        QCOMPARE(d.server.notifications.first().summary, u"Let's get focused"_qs);
        // The request names only the sound file; the folder is added by the resolver function that
        // DesktopFixture passes in the options.
        QCOMPARE(d.server.notifications.first().hints.value(u"sound-file"_qs).toString(),
                 u"/sounds/confident.wav"_qs);
    }

private:
    struct DesktopFixture
    {
        // Server and center get separate connections to the same bus, so their messages really
        // travel over it. The server is not started here; a test that expects notifications calls
        // server.start() itself.
        DesktopFixture(PrivateBus& bus, const QString& folder)
            : server(bus.connect(u"server"_qs)),
              center(std::make_shared<DBusNotificationCenter>(
                  bus.connect(u"app"_qs), clock, scheduler,
                  DBusNotificationCenter::Options{u"Kairu"_qs,
                                                  u"com.kairuhq.test"_qs,
                                                  QDir(folder).filePath(u"schedule.json"_qs),
                                                  [](const QString& name) { return u"/sounds/"_qs + name; },
                                                  {}})),
              service(std::make_unique<AppNotificationService>(center, projects))
        {
        }

        // The order of these members matters: scheduler takes clock, center takes both, and
        // service takes center and projects. Destruction runs in reverse, so the service goes
        // before what it was built from.
        FakeNotificationServer server;
        ManualClock clock{berlin(2026, 3, 27, 9, 0)};
        ManualScheduler scheduler{clock};
        testing::FixedProjectService projects{{kWork}, kWork};
        std::shared_ptr<DBusNotificationCenter> center;
        std::unique_ptr<AppNotificationService> service;
    };

    PrivateBus m_bus;
    bool m_busStarted = false;
    // Lives as long as the test object, so every DesktopFixture reads and writes the same schedule
    // file. The restart test depends on that.
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestAppNotification)
#include "test_appnotification.moc"
