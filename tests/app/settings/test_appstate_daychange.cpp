/*
 * Tests how the app state notices a new local day and how it keeps and registers the daily
 * reminders. Most tests store a last-open time or reminders first, then build the state through
 * AppStateFixture, so that it starts as after an earlier launch, and then move the virtual clock.
 * A day change shows as the onDayChange signal and a new lastOpenTimestamp; reminder edits show in
 * the state, in the repository and in the recorded notification calls. Moments are written in UTC
 * while days are counted in the process's time zone, which main() sets to São Paulo.
 */
#include "AppStateFixture.h"

#include "app/notify/types/DailyReminderRepository.h"
#include "app/settings/SessionNotification.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>
#include <ctime>

using namespace kairu;
using namespace kairu::test;

namespace {

// The Z in the text makes the result UTC, whatever zone the process is in.
QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// One flag per character, and the list is as long as the text: "1" gives a single entry, which the
// test of a short reminder relies on.
QList<bool> weekdays(const char* flags)
{
    QList<bool> days;
    for (const char* c = flags; *c; ++c)
        days.append(*c == '1');
    return days;
}

// Has to run before make() for the new state to start from these reminders. A failed check returns
// from this helper alone; QtTest still marks the test as failed.
void storeReminders(const QList<DailyReminder>& reminders)
{
    QVERIFY(DailyReminderRepository::dailyReminderRepository()->save(reminders));
}

// Reads through the repository rather than the state, so a test can tell a stored change from one
// held in memory.
QList<DailyReminder> storedReminders()
{
    return DailyReminderRepository::dailyReminderRepository()->get();
}

// Searches from the newest call back and passes over other operations. Nullopt means that no
// registration was made.
std::optional<RecordingAppNotification::Call> lastRegistration(const RecordingAppNotification& notification)
{
    for (auto it = notification.calls.crbegin(); it != notification.calls.crend(); ++it)
        if (it->op == RecordingAppNotification::Call::Op::registerDailyReminder)
            return *it;
    return std::nullopt;
}

// Nullopt both without a registration and for one that carries no reminder, so tests that
// dereference the result rely on a registration having taken place.
std::optional<DailyReminder> lastRegistered(const RecordingAppNotification& notification)
{
    const auto call = lastRegistration(notification);
    return call ? call->reminder : std::nullopt;
}

} // namespace

// Runs in São Paulo time, where some days begin at 01:00 because the clocks skip midnight.
class TestAppStateDayChange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { AppStateFixture::clearDefaults(); }

    // All three days begin at 03:00Z, for different reasons: 00:00 at -03, 01:00 at -02 when
    // midnight is skipped, and 00:00 at -03 after the repeated hour. In the last case, a timer
    // reckoned with the old offset of -02 would fire an hour early, at 02:00Z.
    void timerFiresAtTheStartOfTheNextLocalDay_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("dayStart");
        QTest::newRow("ordinary day") << utc("2018-06-10T15:00:00Z") << utc("2018-06-11T03:00:00Z");
        // 2018-11-04 has no 00:00 local time; the day begins at 01:00 (-02).
        QTest::newRow("midnight skipped") << utc("2018-11-03T15:00:00Z") << utc("2018-11-04T03:00:00Z");
        // 2019-02-16 has 25 hours; 2019-02-17 begins at 00:00 (-03).
        QTest::newRow("hour repeated") << utc("2019-02-16T15:00:00Z") << utc("2019-02-17T03:00:00Z");
    }

    void timerFiresAtTheStartOfTheNextLocalDay()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, dayStart);
        // Marks the starting day as already seen, so that the first post can come from the timer
        // alone.
        Defaults::standard()->setDouble("lastOpenTimestamp", double(start.toSecsSinceEpoch()));
        AppStateFixture f(start);
        AppState& state = f.make();
        // Attached after make(), so nothing posted while the state was built is counted.
        QSignalSpy spy(&SessionNotification::shared(), &SessionNotification::onDayChange);
        // Stops one millisecond short of the new day; the next step of one millisecond then pins
        // the exact moment. On the ordinary day this is 12 hours less 1 ms.
        f.scheduler.advance(std::chrono::milliseconds(start.msecsTo(dayStart) - 1));
        QCOMPARE(spy.count(), 0);
        f.scheduler.advance(std::chrono::milliseconds(1));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(state.lastOpenTimestamp(), dayStart);
        // Kept in the defaults as whole seconds in a double, the same form the test wrote above.
        QCOMPARE(Defaults::standard()->object("lastOpenTimestamp"),
                 QVariant(double(dayStart.toSecsSinceEpoch())));
        // Armed again for the day after.
        const QDateTime nextDayStart = dayStart.toLocalTime().date().addDays(1).startOfDay();
        // Uses the real length of the day and not 24 hours: from 2018-11-04 03:00Z the next day
        // begins after 23 hours, at 02:00Z.
        f.scheduler.advance(std::chrono::milliseconds(dayStart.msecsTo(nextDayStart)));
        QCOMPARE(spy.count(), 2);
        // Exactly one timer waits, so arming again has left no older one behind.
        QCOMPARE(f.scheduler.pendingCount(), 1);
    }

    // Now is 12:00 local on 10 June. One minute separates the first two rows, 00:00 today and
    // 23:59 yesterday, so the test turns on the date and not on the time passed. The epoch stands
    // for an app that has not been opened.
    void checkPostsOncePerDay_data()
    {
        QTest::addColumn<QDateTime>("lastOpen");
        QTest::addColumn<int>("posts");
        QTest::newRow("earlier today") << utc("2018-06-10T03:00:00Z") << 0; // 00:00 local
        QTest::newRow("23:59 yesterday") << utc("2018-06-10T02:59:00Z") << 1;
        QTest::newRow("never") << QDateTime::fromSecsSinceEpoch(0, Qt::UTC) << 1;
    }

    void checkPostsOncePerDay()
    {
        QFETCH(QDateTime, lastOpen);
        QFETCH(int, posts);
        const QDateTime now = utc("2018-06-10T15:00:00Z");
        Defaults::standard()->setDouble("lastOpenTimestamp", double(lastOpen.toSecsSinceEpoch()));
        AppStateFixture f(now);
        AppState& state = f.make();
        QSignalSpy spy(&SessionNotification::shared(), &SessionNotification::onDayChange);
        state.checkIfDayChanged();
        // The second call finds the time stored by the first and must stay silent.
        state.checkIfDayChanged();
        QCOMPARE(spy.count(), posts);
        // The stored time moves together with a post; a check within the same day leaves it as it
        // was.
        QCOMPARE(state.lastOpenTimestamp(), posts ? now : lastOpen);
    }

    // A check after a long sleep posts once, however many days were missed, and must move the
    // timer from the day it was armed for to the next one ahead.
    void wakingUpDaysLaterRearmsTheTimer()
    {
        const QDateTime start = utc("2018-11-03T15:00:00Z");
        Defaults::standard()->setDouble("lastOpenTimestamp", double(start.toSecsSinceEpoch()));
        AppStateFixture f(start);
        AppState& state = f.make();
        QSignalSpy spy(&SessionNotification::shared(), &SessionNotification::onDayChange);
        // Asleep for three days: no timer ran; the shell checks on waking.
        f.clock.set(utc("2018-11-06T13:00:00Z"));
        state.checkIfDayChanged();
        QCOMPARE(spy.count(), 1);
        // The timer armed before the sleep is replaced, not joined by a second.
        QCOMPARE(f.scheduler.pendingCount(), 1);
        // From 13:00Z, 13 hours lead to 02:00Z on 7 November, which is midnight at -02.
        f.scheduler.advance(std::chrono::hours(13) - std::chrono::milliseconds(1));
        QCOMPARE(spy.count(), 1);
        f.scheduler.advance(std::chrono::milliseconds(1)); // 2018-11-07 00:00 local
        QCOMPARE(spy.count(), 2);
    }

    // The shell calls the check when the time zone changes: the new zone's day may already have begun, and
    // the timer moves to the start of the next day there. Last seen at 14:00Z, now 16:00Z: 11:00 and 13:00 in
    // São Paulo, whose next day begins at 03:00Z.
    void timeZoneChangeRearmsForTheNewZone_data()
    {
        // The zone is kept as bytes because it goes straight into the TZ variable.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("postsAtOnce");
        QTest::addColumn<QDateTime>("nextDayStart");
        // 16:00 and 18:00 there; its next day begins at 22:00Z, before São Paulo's.
        QTest::newRow("east, same day") << QByteArray("Europe/Berlin") << 0 << utc("2018-06-10T22:00:00Z");
        // 23:00 and 01:00 of the next day there.
        QTest::newRow("far east, new day") << QByteArray("Asia/Tokyo") << 1 << utc("2018-06-11T15:00:00Z");
    }

    void timeZoneChangeRearmsForTheNewZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, postsAtOnce);
        QFETCH(QDateTime, nextDayStart);
        const QDateTime start = utc("2018-06-10T16:00:00Z");
        Defaults::standard()->setDouble("lastOpenTimestamp",
                                        double(utc("2018-06-10T14:00:00Z").toSecsSinceEpoch()));
        // Built while São Paulo is still the zone, so its timer is armed for 03:00Z and has to be
        // moved later.
        AppStateFixture f(start);
        AppState& state = f.make();
        QSignalSpy spy(&SessionNotification::shared(), &SessionNotification::onDayChange);
        // Set up before the zone changes, so that a failed comparison, which leaves the function
        // at once, still puts the zone back for the tests that follow.
        const auto restoreZone = qScopeGuard([] {
            qputenv("TZ", "America/Sao_Paulo");
            tzset();
        });
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone may leave the old zone in
        // use.
        tzset();

        state.checkIfDayChanged();
        QCOMPARE(spy.count(), postsAtOnce);
        QCOMPARE(f.scheduler.pendingCount(), 1);
        // Berlin's next day is 6 hours away and Tokyo's 23. In the Tokyo row this passes 03:00Z,
        // so a timer left from São Paulo would show as an extra post.
        f.scheduler.advance(std::chrono::milliseconds(start.msecsTo(nextDayStart) - 1));
        QCOMPARE(spy.count(), postsAtOnce);
        f.scheduler.advance(std::chrono::milliseconds(1));
        QCOMPARE(spy.count(), postsAtOnce + 1);
        QCOMPARE(state.lastOpenTimestamp(), nextDayStart);
    }

    // A missing key and a stored empty list count alike as having no reminders, so both lead to
    // the default one.
    void firstLaunchStoresTheDefaultReminder_data()
    {
        QTest::addColumn<bool>("storeEmptyList");
        QTest::newRow("no key") << false;
        QTest::newRow("empty list stored") << true;
    }

    void firstLaunchStoresTheDefaultReminder()
    {
        QFETCH(bool, storeEmptyList);
        if (storeEmptyList)
            storeReminders({});
        AppStateFixture f;
        AppState& state = f.make();
        QCOMPARE(state.dailyReminders().size(), 1);
        // The default has five of the seven days on and rings at 10:00 local time.
        QCOMPARE(state.dailyReminders().first().weekdays, weekdays("0111110"));
        QCOMPARE(state.dailyReminders().first().date.toLocalTime().time(), QTime(10, 0));
        // The default is written back as well, so the next launch finds it stored.
        QCOMPARE(storedReminders(), state.dailyReminders());
    }

    // The whole reminder is registered, none to ring before the next local day: today's weekday is skipped
    // this week only.
    void registrationWaitsForTheNextDay_data()
    {
        // On 7 November the next day starts at 00:00 at -02, which is 02:00Z; on the skipped
        // midnight it starts at 03:00Z. The last row is one second before the day ends, so the
        // limit may lie that close.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("notBefore");
        QTest::newRow("a Wednesday") << utc("2018-11-07T15:00:00Z") << utc("2018-11-08T02:00:00Z");
        QTest::newRow("midnight skipped") << utc("2018-11-03T15:00:00Z") << utc("2018-11-04T03:00:00Z");
        QTest::newRow("just before midnight") << utc("2018-11-08T01:59:59Z") << utc("2018-11-08T02:00:00Z");
    }
    void registrationWaitsForTheNextDay()
    {
        QFETCH(QDateTime, now);
        AppStateFixture f(now);
        AppState& state = f.make();
        state.scheduleDailyReminders();
        const auto registration = lastRegistration(*f.notification);
        // Without a registration the lines below would dereference an empty optional.
        QVERIFY(registration);
        // All five days are registered, today's included; the limit in time does the skipping, not
        // an edited list of days.
        QCOMPARE(registration->reminder->weekdays, weekdays("0111110"));
        // QTEST fetches the expected value from the column of that name, so no QFETCH is needed
        // for it.
        QTEST(registration->notBefore.toUTC(), "notBefore");
        QCOMPARE(state.dailyReminders().first().weekdays, weekdays("0111110"));
    }

    // Each edit reaches every stored reminder, but the registration carries the first one.
    void editsChangeEveryReminderAndRegisterTheFirst()
    {
        const QDateTime nine = utc("2018-06-10T12:00:00Z");
        // The two differ on purpose, none of the days against all of them, so that the registered
        // flags show which reminder was used.
        storeReminders({{weekdays("0000000"), nine}, {weekdays("1111111"), nine}});
        AppStateFixture f(utc("2018-11-07T15:00:00Z"));
        AppState& state = f.make();
        QSignalSpy spy(&state, &AppState::dailyRemindersChanged);

        // Turns a day on rather than flipping it: the second reminder already has day 0 and keeps
        // it.
        state.toggleDailyReminderByWeekday(0, true);
        QCOMPARE(state.dailyReminders().at(0).weekdays, weekdays("1000000"));
        QCOMPARE(state.dailyReminders().at(1).weekdays, weekdays("1111111"));
        QCOMPARE(lastRegistered(*f.notification)->weekdays, weekdays("1000000"));

        // Built without a zone, so 07:45 is local time.
        const QDateTime quarterToEight = QDateTime(QDate(2020, 1, 1), QTime(7, 45));
        state.setDailyRemindersDate(quarterToEight);
        QCOMPARE(lastRegistered(*f.notification)->date.toLocalTime().time(), QTime(7, 45));
        // The second reminder takes the whole value, date and time, not just the hour and minute.
        QCOMPARE(state.dailyReminders().at(1).date, quarterToEight);

        state.turnOffAllDailyReminders();
        QCOMPARE(state.dailyReminders().at(1).weekdays, weekdays("0000000"));
        QCOMPARE(lastRegistered(*f.notification)->weekdays, weekdays("0000000"));
        // One signal for each of the three edits.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(storedReminders(), state.dailyReminders());
    }

    // An edit that cannot be stored is undone: the reminders shown and registered stay the stored ones.
    void unstorableReminderDateKeepsTheStoredReminders()
    {
        const QList<DailyReminder> stored{{weekdays("0111110"), utc("2018-06-10T12:00:00Z")}};
        storeReminders(stored);
        AppStateFixture f(utc("2018-11-07T15:00:00Z"));
        AppState& state = f.make();
        QSignalSpy spy(&state, &AppState::dailyRemindersChanged);
        // Expects this one warning: the test fails if it does not appear. The next line makes any
        // other warning a failure too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^dailyReminders not saved: ")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

        // An invalid date is the edit that cannot be stored.
        state.setDailyRemindersDate(QDateTime());
        QCOMPARE(state.dailyReminders(), stored);
        QCOMPARE(storedReminders(), stored);
        // The first signal carries the attempted edit and the second the restored reminders, so
        // listeners end on the stored list.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().first().value<QList<DailyReminder>>(), stored);
        // Nothing was registered, so the failed edit did not reach the notifications.
        QVERIFY(!lastRegistered(*f.notification));
        // A new launch reads the same list. This stands last because make() destroys the state
        // that `state` refers to.
        QCOMPARE(f.make().dailyReminders(), stored);
    }

    // Days run from 0 to 6; the rows take the nearest value on each side and one far beyond.
    void weekdayOutsideTheWeekChangesNothing_data()
    {
        QTest::addColumn<int>("weekday");
        QTest::newRow("negative") << -1;
        QTest::newRow("eighth day") << 7;
        QTest::newRow("far") << 1'000'000;
    }

    void weekdayOutsideTheWeekChangesNothing()
    {
        QFETCH(int, weekday);
        AppStateFixture f;
        AppState& state = f.make();
        const QList<DailyReminder> before = state.dailyReminders();
        QSignalSpy spy(&state, &AppState::dailyRemindersChanged);
        state.toggleDailyReminderByWeekday(weekday, true);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(state.dailyReminders(), before);
        QCOMPARE(storedReminders(), before);
        // Checks for no call of any kind, not just for no registration, so an ignored edit has no
        // effect outside the state.
        QVERIFY(f.notification->calls.isEmpty());
    }

    // A stored list may hold fewer than seven flags. Scheduling has to cope with a weekday that
    // has no entry, and the first edit fills the list up to a full week.
    void shortStoredReminderIsCompletedByAnEdit()
    {
        storeReminders({{weekdays("1"), utc("2018-06-10T12:00:00Z")}});
        AppStateFixture f(utc("2018-11-10T15:00:00Z")); // a Saturday, beyond the stored entries
        AppState& state = f.make();
        state.scheduleDailyReminders();
        // Registered just as stored, with its single flag; scheduling does not lengthen the list.
        QCOMPARE(lastRegistered(*f.notification)->weekdays, weekdays("1"));
        state.toggleDailyReminderByWeekday(3, true);
        // Turning on day 3 pads "1" with days that are off and then sets the flag: "1001000".
        QCOMPARE(state.dailyReminders().first().weekdays, weekdays("1001000"));
        QCOMPARE(lastRegistered(*f.notification)->weekdays, weekdays("1001000"));
    }
};

int main(int argc, char** argv)
{
    // Set before the application object and any conversion to local time, since the expected
    // moments in the tests are worked out for this zone.
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    QCoreApplication app(argc, argv);
    TestAppStateDayChange test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_appstate_daychange.moc"
