/*
 * Tests the two onboarding steps that ask for notification permission and for a daily reminder.
 * The permission flow gets scripted doubles for the desktop, the alerts and the login; a button
 * press is followed by a few event loop turns, and then the tracked event, the registrations and
 * the move to the next step are compared. The reminder model works on an AppState from the fixture
 * and a repository held in memory, and its result is read back from both. That repository is
 * process-wide, so it is set before the AppState is made and removed after each test.
 */
#include "app/settings/AppStateFixture.h"

#include "app/account/AuthManager.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/growth/OnboardingNotificationFlow.h"
#include "app/growth/OnboardingReminderModel.h"
#include "app/growth/types/Instrumentable.h"
#include "app/notify/types/DailyReminderRepository.h"
#include "app/notify/types/NotificationProvider.h"
#include "platform/defaults/InMemoryRepository.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using Status = NotificationAuthorizationStatus;
using UsageInstrumentation::EventName;

// Lets the permission status be used as a column type in permission_data().
Q_DECLARE_METATYPE(Status)

namespace {

// The desktop's permission, scripted: what it says before and after it is asked.
class ScriptedPermission final : public NotificationProvider
{
public:
    // The answer becomes visible only after a request and a further refresh, so code that reads
    // the status without refreshing still sees the old one.
    QFuture<void> reinvalidate() override
    {
        if (asked)
            status = afterRequest;
        return QtFuture::makeReadyFuture();
    }
    // The result is true for authorized alone. A provisional grant gives false here, yet its row
    // expects a registration, so the flow has to go by the refreshed status and not by this value.
    QFuture<bool> requestNotificationAuthorization() override
    {
        ++requests;
        asked = true;
        return QtFuture::makeReadyFuture(afterRequest == Status::authorized);
    }
    QFuture<void> registerForRemoteNotification() override
    {
        ++registrations;
        return QtFuture::makeReadyFuture();
    }

    // Read by the flow through the lambda that permission() hands over; reinvalidate() replaces it
    // with afterRequest once the user has been asked.
    Status status = Status::notDetermined;
    Status afterRequest = Status::notDetermined;
    bool asked = false;
    int requests = 0;
    int registrations = 0;
};

class RecordingAlerts final : public AlertSummonable
{
public:
    // An empty optional is recorded too, so the check on the number of alerts also notices a call
    // that shows nothing.
    void displayAlert(const std::optional<AlertType>& alert) override { alerts.append(alert); }
    QList<std::optional<AlertType>> alerts;
};

// Only a live sign-in counts: a stub that is signed out stands for an expired login as well.
class StubAuth final : public AuthManager
{
public:
    bool isLoggedIn() const override { return loggedIn; }
    // The constant generation means that no new sign-in ever seems to take place during a test.
    quint64 signInGeneration() const override { return 1; }
    void requestLogin(const QString&) override {}
    bool loggedIn = false;
};

} // namespace

class TestOnboardingSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void permission_data();
    void permission();
    void reminder_data();
    void reminder();
    void noStoredReminderGetsOne();
    void severalRemindersTakeTheSameValues();
    void labels();
    void clockChangeSkipsToTheNextExistingTime_data();
    void clockChangeSkipsToTheNextExistingTime();
    void weekdayNamesStartOnSunday();
};

// QTest runs this before each test function and each data row, so values stored by one row do not
// reach the next.
void TestOnboardingSteps::init()
{
    AppStateFixture::clearDefaults();
}

// Runs after a failed comparison as well, so a repository put in place by one test does not stay
// behind for another.
void TestOnboardingSteps::cleanup()
{
    DailyReminderRepository::setDailyReminderRepository(nullptr);
}

void TestOnboardingSteps::permission_data()
{
    QTest::addColumn<QString>("press"); // "next", "allow" (the mock's) or "dontAllow"
    QTest::addColumn<Status>("before");
    QTest::addColumn<Status>("afterRequest");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("alertAnswer"); // "" (no alert expected), "confirm" or "cancel"
    QTest::addColumn<QString>("tracked");     // "" when nothing is recorded
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("registrations");
    QTest::addColumn<int>("settingsOpened");
    QTest::addColumn<bool>("dialogShown");

    QTest::newRow("never asked, allowed")
        << "next" << Status::notDetermined << Status::authorized << false << ""
        << "authorized" << 1 << 1 << 0 << true;
    QTest::newRow("never asked, refused") << "next" << Status::notDetermined << Status::denied << false << ""
                                          << "not_allowed" << 1 << 0 << 0 << true;
    // Closing the dialog without a decision is recorded as a refusal, and the step still moves on.
    QTest::newRow("never asked, still undecided")
        << "next" << Status::notDetermined << Status::notDetermined << false << ""
        << "not_allowed" << 1 << 0 << 0 << true;
    // A provisional grant counts as permission: it is tracked as authorized and leads to a
    // registration.
    QTest::newRow("never asked, provisional")
        << "next" << Status::notDetermined << Status::provisional << false << ""
        << "authorized" << 1 << 1 << 0 << true;
    QTest::newRow("the mock's allow asks as Next does")
        << "allow" << Status::notDetermined << Status::authorized << true << ""
        << "authorized" << 1 << 1 << 0 << true;
    // Going to the settings opens them but tracks nothing and does not move on, so the user can
    // return to this step.
    QTest::newRow("refused before: go to settings")
        << "next" << Status::denied << Status::denied << false << "confirm"
        << "" << 0 << 0 << 1 << false;
    // Declining the alert is the final answer: it is tracked and the next step follows, without
    // the desktop being asked.
    QTest::newRow("refused before: no thanks")
        << "next" << Status::denied << Status::denied << true << "cancel"
        << "not_allowed" << 0 << 0 << 0 << false;
    // Permission that already exists needs no dialog, but the registration is still made.
    QTest::newRow("provisional before") << "next" << Status::provisional << Status::provisional << false << ""
                                        << "authorized" << 0 << 1 << 0 << false;
    QTest::newRow("allowed before, signed in")
        << "next" << Status::authorized << Status::authorized << true << ""
        << "authorized" << 0 << 1 << 0 << false;
    // afterRequest says authorized here on purpose: were the desktop asked after all, the tracked
    // value and the request count would both give it away.
    QTest::newRow("the mock's don't-allow asks nothing")
        << "dontAllow" << Status::notDetermined << Status::authorized << false << ""
        << "not_allowed" << 0 << 0 << 0 << false;
}

void TestOnboardingSteps::permission()
{
    QFETCH(QString, press);
    QFETCH(Status, before);
    QFETCH(Status, afterRequest);
    QFETCH(bool, loggedIn);
    QFETCH(QString, alertAnswer);
    QFETCH(QString, tracked);
    QFETCH(int, requests);
    QFETCH(int, registrations);
    QFETCH(int, settingsOpened);
    QFETCH(bool, dialogShown);

    // The doubles and counters are declared before the flow, which refers to them, so they are
    // destroyed after it.
    ScriptedPermission permission;
    permission.status = before;
    permission.afterRequest = afterRequest;
    RecordingAlerts alerts;
    StubAuth auth;
    auth.loggedIn = loggedIn;
    RecordingInstrumentation instr;
    int opened = 0;
    int nexts = 0;
    OnboardingNotificationFlow flow({permission, [&permission] { return permission.status; }, alerts, auth,
                                     instr, [&opened] { ++opened; }},
                                    [&nexts] { ++nexts; });
    // The spy is attached before the press. One signal together with a final value of true means
    // that the dialog flag went up once and did not come down again.
    QSignalSpy shown(&flow, &OnboardingNotificationFlow::isMacOSNotificationDialogShownChanged);

    // "next" and "allow" share one handler; the row for "allow" therefore differs only in its
    // login state.
    if (press == u"dontAllow")
        flow.onDontAllowClick();
    else
        flow.onNotificationClick();
    QCoreApplication::processEvents(); // the desktop's answer arrives later
    // A second turn picks up what the first one may have queued, as the request is followed by a
    // refresh of the status.
    QCoreApplication::processEvents();

    QCOMPARE(alerts.alerts.size(), alertAnswer.isEmpty() ? 0 : 1);
    if (!alertAnswer.isEmpty()) {
        const AlertType& alert = *alerts.alerts.first();
        QVERIFY(alert.kind() == AlertType::Kind::genericMessageWithActionAndCancel);
        QCOMPARE(alert.title().source(), u"Give Kairu permission to access notification"_qs);
        QCOMPARE(alert.confirmLabel().source(), u"Go to settings"_qs);
        QCOMPARE(alert.cancelLabel().source(), u"No thanks"_qs);
        // While the alert is open nothing may have moved on; the step waits for one of its two
        // buttons.
        QCOMPARE(nexts, 0);
        if (alertAnswer == u"confirm")
            alert.confirmAction()();
        else
            alert.cancelAction()();
    }
    // Moving on and tracking belong together: either both happen once or, when the user goes to
    // the settings, neither does.
    QCOMPARE(nexts, tracked.isEmpty() ? 0 : 1);
    QCOMPARE(instr.events.size(), tracked.isEmpty() ? 0 : 1);
    if (!tracked.isEmpty()) {
        QVERIFY(instr.events.first().first == EventName::OnboardingNotificationPrompt);
        QCOMPARE(instr.events.first().second,
                 (QVariantMap{{u"is_logged_in"_qs, loggedIn}, {u"authorized_status"_qs, tracked}}));
    }
    QCOMPARE(permission.requests, requests);
    QCOMPARE(permission.registrations, registrations);
    QCOMPARE(opened, settingsOpened);
    QCOMPARE(flow.isMacOSNotificationDialogShown(), dialogShown);
    QCOMPARE(shown.size(), dialogShown ? 1 : 0);
}

void TestOnboardingSteps::reminder_data()
{
    QTest::addColumn<QList<int>>("toggled"); // weekday indices flipped, Sunday 0
    QTest::addColumn<QTime>("picked");       // invalid: the picker is not touched
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QList<bool>>("weekdays");
    QTest::addColumn<QTime>("stored");

    // Index 0 is Sunday and 6 is Saturday, so this is Monday to Friday, the model's own starting
    // choice.
    const QList<bool> weekdays{false, true, true, true, true, true, false};
    QTest::newRow("untouched: 10:00 Monday to Friday")
        << QList<int>{} << QTime() << false << false << weekdays << QTime(10, 0);
    // Toggling flips a day: Sunday (0) was off and comes on, Monday (1) was on and goes off.
    QTest::newRow("weekdays only") << QList<int>{0, 1} << QTime() << false << true
                                   << QList<bool>{true, false, true, true, true, true, false} << QTime(10, 0);
    QTest::newRow("time only") << QList<int>{} << QTime(7, 45) << false << false << weekdays << QTime(7, 45);
    // Saturday and 21:05 are chosen first, so the row shows that skipping discards what was
    // entered and leaves all seven days at 8:30.
    QTest::newRow("skip keeps what is stored")
        << QList<int>{6} << QTime(21, 5) << true << false
        << QList<bool>{true, true, true, true, true, true, true} << QTime(8, 30);
}

void TestOnboardingSteps::reminder()
{
    QFETCH(QList<int>, toggled);
    QFETCH(QTime, picked);
    QFETCH(bool, skip);
    QFETCH(bool, loggedIn);
    QFETCH(QList<bool>, weekdays);
    QFETCH(QTime, stored);

    AppStateFixture fixture;
    // 8:30 differs from the model's 10:00, which makes it plain whether the old reminder was kept
    // or overwritten. The date is the fixture clock's own day, so the date check below holds for
    // skipping too.
    const QDateTime earlier(fixture.clock.now().toLocalTime().date(), QTime(8, 30));
    DailyReminderRepository::setDailyReminderRepository(
        std::make_shared<InMemoryRepository<QList<DailyReminder>>>(
            QList<DailyReminder>{{QList<bool>(7, true), earlier}}, QList<DailyReminder>{}));
    AppState& appState = fixture.make();
    StubAuth auth;
    auth.loggedIn = loggedIn;
    RecordingInstrumentation instr;
    int nexts = 0;
    OnboardingReminderModel model({appState, auth, instr, fixture.clock}, false, [&nexts] { ++nexts; });
    for (int day : toggled)
        model.toggleWeekday(day);
    // Only the time of day is replaced; the date and the time zone stay those of the model's
    // current value.
    if (picked.isValid())
        model.setSelectedTime(
            QDateTime(model.selectedTime().date(), picked, model.selectedTime().timeZone()));
    // Cleared after the AppState has been made, so that what is counted below comes from the
    // button alone.
    fixture.notification->calls.clear();
    skip ? model.skip() : model.primary();

    QCOMPARE(nexts, 1);
    QCOMPARE(instr.events.size(), 1);
    QVERIFY(instr.events.first().first == EventName::OnboardingDailyReminderPrompt);
    // is_set tells the two buttons apart and does not depend on whether the user changed anything:
    // the untouched row also records true.
    QCOMPARE(instr.events.first().second,
             (QVariantMap{{u"is_logged_in"_qs, loggedIn}, {u"is_set"_qs, !skip}}));
    const QList<DailyReminder> reminders = appState.dailyReminders();
    QCOMPARE(reminders.size(), 1);
    QCOMPARE(reminders.first().weekdays, skip ? QList<bool>(7, true) : weekdays);
    QCOMPARE(reminders.first().date.toLocalTime().time(), stored);
    QCOMPARE(reminders.first().date.toLocalTime().date(), fixture.clock.now().toLocalTime().date());
    // Stored, and the reminders registered again; nothing of the kind on skipping.
    QVERIFY(DailyReminderRepository::dailyReminderRepository()->get() == reminders);
    const auto registered =
        std::count_if(fixture.notification->calls.begin(), fixture.notification->calls.end(),
                      [](const RecordingAppNotification::Call& call) {
                          return call.op == RecordingAppNotification::Call::Op::registerDailyReminder;
                      });
    // Only the presence of a registration is compared, not the number, which the test leaves open.
    QCOMPARE(registered > 0, !skip);
}

// Guards the case in which an update loop over the stored reminders would have nothing to update
// and the choice would vanish.
void TestOnboardingSteps::noStoredReminderGetsOne()
{
    // Nothing stored to write into: the reminder the user set is added rather than lost.
    AppStateFixture fixture;
    auto repository = std::make_shared<InMemoryRepository<QList<DailyReminder>>>(QList<DailyReminder>{},
                                                                                 QList<DailyReminder>{});
    DailyReminderRepository::setDailyReminderRepository(repository);
    AppState& appState = fixture.make();
    QVERIFY(appState.dailyReminders().isEmpty());
    StubAuth auth;
    RecordingInstrumentation instr;
    OnboardingReminderModel model({appState, auth, instr, fixture.clock}, true, [] {});
    // Saturday joins the Monday to Friday default, which gives six days with only Sunday off.
    model.toggleWeekday(6);
    model.primary();
    QCOMPARE(appState.dailyReminders().size(), 1);
    QCOMPARE(appState.dailyReminders().first().weekdays,
             (QList<bool>{false, true, true, true, true, true, true}));
    QCOMPARE(appState.dailyReminders().first().date.toLocalTime().time(), QTime(10, 0));
    // The repository must hold the same list as the AppState, otherwise the reminder would be gone
    // after a restart.
    QVERIFY(repository->get() == appState.dailyReminders());
    QCOMPARE(instr.events.first().second.value(u"is_set"_qs), QVariant(true));
}

void TestOnboardingSteps::severalRemindersTakeTheSameValues()
{
    AppStateFixture fixture;
    const QDateTime day = fixture.clock.now();
    // One reminder has all days off and the other has a list of just two entries. Both must end up
    // with the full seven, so the days are replaced as a whole and not merged entry by entry.
    DailyReminderRepository::setDailyReminderRepository(
        std::make_shared<InMemoryRepository<QList<DailyReminder>>>(
            QList<DailyReminder>{{QList<bool>(7, false), day}, {{true, true}, day}}, QList<DailyReminder>{}));
    AppState& appState = fixture.make();
    StubAuth auth;
    RecordingInstrumentation instr;
    OnboardingReminderModel model({appState, auth, instr, fixture.clock}, false, [] {});
    model.setSelectedTime(
        QDateTime(model.selectedTime().date(), QTime(6, 15), model.selectedTime().timeZone()));
    model.primary();
    QCOMPARE(appState.dailyReminders().size(), 2);
    // The values are written to each stored reminder, and the number of reminders stays at two.
    for (const DailyReminder& reminder : appState.dailyReminders()) {
        QCOMPARE(reminder.weekdays, (QList<bool>{false, true, true, true, true, true, false}));
        QCOMPARE(reminder.date.toLocalTime().time(), QTime(6, 15));
    }
}

void TestOnboardingSteps::labels()
{
    AppStateFixture fixture;
    AppState& appState = fixture.make();
    StubAuth auth;
    RecordingInstrumentation instr;
    // The flag before the callback marks the last step: false gives "Next" and true gives
    // "Finish". The callback can stay empty because no button is pressed.
    QCOMPARE(OnboardingReminderModel({appState, auth, instr, fixture.clock}, false, {}).primaryLabel(),
             u"Next"_qs);
    QCOMPARE(OnboardingReminderModel({appState, auth, instr, fixture.clock}, true, {}).primaryLabel(),
             u"Finish"_qs);
}

// The reminder time on the day of the click; a time the clocks skip that day becomes the moment they change,
// also where they change at midnight itself.
void TestOnboardingSteps::clockChangeSkipsToTheNextExistingTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now"); // wall time in the zone
    QTest::addColumn<QTime>("picked");
    QTest::addColumn<QDateTime>("stored"); // wall time in the zone
    // Supplies only the date and the clock time; the test attaches the row's zone to them
    // afterwards.
    const auto on = [](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    };
    // Changes at midnight: 00:00 to 00:59 do not exist that day.
    QTest::newRow("Havana, half past midnight")
        << QByteArray("America/Havana") << on(2026, 3, 8, 9, 13) << QTime(0, 30) << on(2026, 3, 8, 1, 0);
    // Midnight itself is missing on this day, so even 0:00, the earliest time one can pick, moves
    // to 1:00.
    QTest::newRow("Havana, midnight")
        << QByteArray("America/Havana") << on(2026, 3, 8, 9, 13) << QTime(0, 0) << on(2026, 3, 8, 1, 0);
    // 1:00 is the first moment after the gap and stays as it is, so the end of the gap is not
    // shifted any further.
    QTest::newRow("Havana, the first time that exists")
        << QByteArray("America/Havana") << on(2026, 3, 8, 9, 13) << QTime(1, 0) << on(2026, 3, 8, 1, 0);
    QTest::newRow("Santiago, half past midnight")
        << QByteArray("America/Santiago") << on(2026, 9, 6, 9, 13) << QTime(0, 30) << on(2026, 9, 6, 1, 0);
    // 0:59 is the last missing minute and gives 1:00 just as 0:30 does: the distance into the gap
    // does not count.
    QTest::newRow("Beirut, a minute before one")
        << QByteArray("Asia/Beirut") << on(2026, 3, 29, 9, 13) << QTime(0, 59) << on(2026, 3, 29, 1, 0);
    // Changes in the night.
    QTest::newRow("Berlin, in the gap")
        << QByteArray("Europe/Berlin") << on(2026, 3, 29, 0, 30) << QTime(2, 30) << on(2026, 3, 29, 3, 0);
    // 1:59 is the last minute before the change and must be left alone.
    QTest::newRow("Berlin, before the gap")
        << QByteArray("Europe/Berlin") << on(2026, 3, 29, 0, 30) << QTime(1, 59) << on(2026, 3, 29, 1, 59);
    // The same 2:30 exists again one day later, so the rule depends on the day of the click and
    // not on the clock time alone.
    QTest::newRow("Berlin, the day after")
        << QByteArray("Europe/Berlin") << on(2026, 3, 30, 0, 30) << QTime(2, 30) << on(2026, 3, 30, 2, 30);
    // 2:15 becomes 3:00 and not 3:15, which is what adding the skipped hour would give.
    QTest::newRow("New York, in the gap")
        << QByteArray("America/New_York") << on(2026, 3, 8, 9, 13) << QTime(2, 15) << on(2026, 3, 8, 3, 0);
    QTest::newRow("New York, an ordinary day")
        << QByteArray("America/New_York") << on(2026, 6, 8, 9, 13) << QTime(0, 30) << on(2026, 6, 8, 0, 30);
}

void TestOnboardingSteps::clockChangeSkipsToTheNextExistingTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QTime, picked);
    QFETCH(QDateTime, stored);
    const QTimeZone tz(zone);
    // Stops here with a clear cause when the machine has no data for the zone.
    QVERIFY(tz.isValid());
    // The fixture's clock starts at the row's moment in the row's zone, and that fixes the day to
    // which the reminder belongs.
    AppStateFixture fixture(QDateTime(now.date(), now.time(), tz));
    AppState& appState = fixture.make();
    StubAuth auth;
    RecordingInstrumentation instr;
    // The zone is handed to the model explicitly, so the outcome does not hang on the zone of the
    // machine.
    OnboardingReminderModel model({appState, auth, instr, fixture.clock, tz}, false, [] {});
    // The picker's day is of no account; the day before has every clock time.
    model.setSelectedTime(QDateTime(now.date().addDays(-1), picked, tz));
    // The picker goes on showing what was chosen, 0:30 for instance, even when the reminder itself
    // moves to 1:00.
    QCOMPARE(model.selectedHour(), picked.hour());
    QCOMPARE(model.selectedMinute(), picked.minute());
    const QDateTime expected(stored.date(), stored.time(), tz);
    // Checks the row before the model: the expected time has to exist in the zone.
    QVERIFY(expected.isValid());
    QCOMPARE(model.reminderDate(), expected);
    model.primary();
    // The stored reminder must be the very moment that reminderDate() announced before the press.
    QCOMPARE(appState.dailyReminders().first().date, expected);
}

// QLocale numbers the days from Monday (1) to Sunday (7), while the weekday lists here put Sunday
// at index 0. The names have to follow the lists, or a label would stand beside the wrong switch.
void TestOnboardingSteps::weekdayNamesStartOnSunday()
{
    QCOMPARE(OnboardingReminderModel::shortWeekdaySymbols(QLocale(QLocale::English, QLocale::UnitedStates)),
             (QStringList{u"Sun"_qs, u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs, u"Fri"_qs, u"Sat"_qs}));
}

QTEST_GUILESS_MAIN(TestOnboardingSteps)
#include "test_onboardingsteps.moc"
