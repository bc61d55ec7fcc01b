/*
 * Calls the app's service over a private D-Bus session and checks both the reply and what then
 * happened in the app. Each test builds its own LegacyFixture on the shared bus and has to start
 * the service before calling it. HandleLegacyIntent replies to a command first and hands it on as
 * an activity afterwards, so those tests wait on the continued counter; ContinueUserActivity
 * replies with whether the activity was carried out. Replies go through plainArguments before they
 * are compared, and the recorded events show whether a command really ran.
 */
#include "app/automation/IntentsFixture.h"

#include "app/automation/DBusPlainValue.h"
#include "app/automation/UserActivityHandler.h"
#include "app/automation/UserActivityStore.h"
#include "app/automation/types/UserActivityPaginator.h"
#include "app/main/types/NavigationManagable.h"
#include "app/model/date/DurationText.h"
#include "app/store/AppGroup.h"

#include <QDBusMessage>
#include <QTest>

using namespace kairu;
using namespace Qt::StringLiterals;
using kairu::test::IntentsFixture;

namespace {

// Takes the place of the app's navigation and keeps the raw value of each menu asked for, in call
// order, so a test can tell which page was opened and that no other was.
class PageLog final : public NavigationManagable
{
public:
    void navigateToActiveMenu(const MainMenuSelector& menu) override { pages.append(menu.rawValue()); }
    QStringList pages;
};

// The app's side of the older intents: the fixture's service, with activities continued by a real handler
// over the fixture's timer service, as the application delegate does.
struct LegacyFixture
{
    explicit LegacyFixture(test::PrivateBus& bus) : f(bus)
    {
        // The lambda captures this, so a fixture must stay where it was built. It can use handler
        // because the constructor body runs after all members are initialised.
        f.service->setUserActivityContinuation([this](const UserActivity& activity) {
            // Counted before the handler decides, so a refused activity counts too;
            // commandsAnswerBeforeTheyRun needs that to know that a refusal has already happened.
            ++continued;
            return handler.handleUserActivityInteraction(activity);
        });
    }

    // The order of these members matters: they are initialised as declared, and handler is built
    // from pages, paginator and parts of f. Moving it up would hand it members that do not exist
    // yet.
    IntentsFixture f;
    PageLog pages;
    // Shared with the paginator, so a test can read here which activity the paginator made active.
    std::shared_ptr<UserActivityStore> activities = std::make_shared<UserActivityStore>();
    UserActivityPaginator paginator{activities};
    UserActivityHandler handler{pages, paginator, *f.timer, f.instr, f.machine.m()};
    int continued = 0;
};

// Nested maps and lists arrive from QtDBus in wrapper types such as QDBusArgument, which do not
// compare equal to ordinary maps; each argument is unwrapped first.
QVariantList plainArguments(const QDBusMessage& reply)
{
    QVariantList plain;
    for (const QVariant& argument : reply.arguments())
        plain.append(plainDBusValue(argument));
    return plain;
}

} // namespace

// The older intents over a private session bus, from the caller's request to the timer in the app.
class TestLegacyIntentsBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startHandedOnStartsInTheApp();
    void commandsAnswerBeforeTheyRun();
    void refusedRequestsRunNothing_data();
    void refusedRequestsRunNothing();
    void totalFocusTime();
    void resolutionsAndOptions_data();
    void resolutionsAndOptions();
    void activitiesContinued();
    void continuationAnswersWhatHappened_data();
    void continuationAnswersWhatHappened();

private:
    // One bus serves all tests. It is started in initTestCase, before any fixture is built on it.
    test::PrivateBus m_bus;
};

void TestLegacyIntentsBus::initTestCase()
{
    // A skip in initTestCase skips the whole class. A missing daemon therefore skips the tests,
    // while one that is installed but does not start fails them.
    if (!test::PrivateBus::available())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
}

void TestLegacyIntentsBus::startHandedOnStartsInTheApp()
{
    LegacyFixture l(m_bus);
    QVERIFY(l.f.service->start());
    QCOMPARE(toString(l.f.machine.state()), toString(SessionState::idle));
    const QDBusMessage reply = l.f.call(
        u"HandleLegacyIntent"_s,
        {u"StartSessionIntent"_s, QVariantMap{{u"intention"_s, u"Write"_s}, {u"durationMinute"_s, 25}}});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // 2 is continueInApp: the service has not started the timer itself but leaves that to the app,
    // and the empty map means there are no results to report.
    QCOMPARE(plainArguments(reply), (QVariantList{2, QVariantMap()}));
    // The activity may arrive after the reply, so the count is polled for and not read once.
    QTRY_COMPARE(l.continued, 1);
    l.f.settle();
    // A start may pass through the breathing state before the session, and either one shows that
    // it took effect.
    QVERIFY(l.f.machine.state() == SessionState::session || l.f.machine.state() == SessionState::breathe);
    QCOMPARE(l.f.machine.m().mainTask(), u"Write"_s);
    QCOMPARE(l.f.instr.events.size(), 1);
    QCOMPARE(toString(l.f.instr.events.first().first), u"StartSession"_s);
    QCOMPARE(l.f.instr.events.first().second, (QVariantMap{{u"source"_s, u"AppShortcut"_s}}));
}

void TestLegacyIntentsBus::commandsAnswerBeforeTheyRun()
{
    LegacyFixture l(m_bus);
    QVERIFY(l.f.service->start());
    // Refused in the app while idle: the caller was answered all the same, and nothing is recorded.
    const QDBusMessage refused = l.f.call(u"HandleLegacyIntent"_s, {u"FinishSessionIntent"_s, QVariantMap()});
    // The same code 2 answers the pause that succeeds below, so the reply alone cannot tell a
    // caller whether its command ran.
    QCOMPARE(plainArguments(refused).value(0).toInt(), 2);
    // Waiting for the count first makes the empty event list meaningful: the handler has seen the
    // finish and recorded nothing, as opposed to not having been reached yet.
    QTRY_COMPARE(l.continued, 1);
    QVERIFY(l.f.instr.events.isEmpty());
    QCOMPARE(toString(l.f.machine.state()), toString(SessionState::idle));

    l.f.machine.reach(SessionState::session);
    const QDBusMessage reply =
        l.f.call(u"HandleLegacyIntent"_s, {u"ToggleSessionPauseIntent"_s, QVariantMap()});
    QCOMPARE(plainArguments(reply).value(0).toInt(), 2);
    // The counter runs on through the fixture's life: the refused finish was 1, this pause is 2.
    // The event list holds only the pause.
    QTRY_COMPARE(l.continued, 2);
    QCOMPARE(toString(l.f.machine.state()), toString(SessionState::session_paused));
    QCOMPARE(l.f.instr.events.size(), 1);
    QCOMPARE(l.f.instr.events.last().second.value(u"enabled"_s), QVariant(true));
}

void TestLegacyIntentsBus::refusedRequestsRunNothing_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::newRow("an unknown class")
        << u"HandleLegacyIntent"_s << QVariantList{u"SetTimerIntent"_s, QVariantMap()};
    QTest::newRow("minutes as text") << u"HandleLegacyIntent"_s
                                     << QVariantList{u"StartSessionIntent"_s,
                                                     QVariantMap{{u"durationMinute"_s, u"25"_s}}};
    QTest::newRow("period out of range")
        << u"HandleLegacyIntent"_s << QVariantList{u"TotalFocusTimeIntent"_s, QVariantMap{{u"period"_s, 4}}};
    // The class is known and its parameter can be resolved, as resolutionsAndOptions shows, but
    // there is nothing to run for it.
    QTest::newRow("a configuration is not run")
        << u"HandleLegacyIntent"_s << QVariantList{u"SelectProjectIntent"_s, QVariantMap()};
    QTest::newRow("a parameter the intent lacks")
        << u"ResolveLegacyParameter"_s << QVariantList{u"StartSessionIntent"_s, u"period"_s, QVariantMap()};
    // The intention is a real parameter of this intent, unlike "period" in the row above, but it
    // is free text and has no list to offer.
    QTest::newRow("options of a parameter without any")
        << u"LegacyParameterOptions"_s << QVariantList{u"StartSessionIntent"_s, u"intention"_s};
    // A malformed activity is an error; a well-formed one that the app cannot use gets the answer
    // false instead, as in continuationAnswersWhatHappened.
    QTest::newRow("an activity with a stray key")
        << u"ContinueUserActivity"_s
        << QVariantList{u"com.quorvel.kairu.pagination"_s, QVariantMap{{u"page"_s, u"Main"_s}}};
}

void TestLegacyIntentsBus::refusedRequestsRunNothing()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    LegacyFixture l(m_bus);
    QVERIFY(l.f.service->start());
    const QDBusMessage reply = l.f.call(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    // All rows share one error name, whichever method refused and for whatever reason.
    QCOMPARE(reply.errorName(), l.f.service->errorName(u"InvalidArgument"_s));
    // Gives a wrongly queued continuation time to arrive; without the wait the counter could read
    // 0 simply because it was checked too early.
    QTest::qWait(20);
    QCOMPARE(l.continued, 0);
    QVERIFY(l.pages.pages.isEmpty());
    QVERIFY(l.f.instr.events.isEmpty());
}

void TestLegacyIntentsBus::totalFocusTime()
{
    LegacyFixture l(m_bus);
    QVERIFY(l.f.service->start());
    // The 100 and the 10 lie 90 apart, which gives the 90.0 minutes expected below and, times 60,
    // the 5400 seconds behind the duration text.
    l.f.store(u"Write"_s, QString(), SessionTaskType::fullFocus, 100, 10);
    const QDBusMessage reply =
        l.f.call(u"HandleLegacyIntent"_s, {u"TotalFocusTimeIntent"_s, QVariantMap{{u"period"_s, 0}}});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QVariantList answer = plainArguments(reply);
    // 4 is success: this intent is answered in full by the service, and the counter at the end
    // confirms that nothing was handed on to the app.
    QCOMPARE(answer.value(0).toInt(), 4);
    QCOMPARE(answer.value(1).toMap(), (QVariantMap{{u"durationString"_s, readableString(5400)},
                                                   {u"period"_s, 0},
                                                   {u"durationMinute"_s, 90.0}}));
    QCOMPARE(l.continued, 0);
}

void TestLegacyIntentsBus::resolutionsAndOptions_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QVariantList>("expected");

    // Builds the map that toTransport gives for a successful resolution, so the rows below only
    // name the value.
    const auto success = [](const QVariant& value) {
        return QVariant(QVariantMap{{u"kind"_s, u"success"_s}, {u"value"_s, value}});
    };
    const QVariantMap work{
        {u"identifier"_s, u"W"_s}, {u"displayString"_s, u"Work"_s}, {u"title"_s, u"Work"_s}};
    const QVariantMap admin{
        {u"identifier"_s, u"A"_s}, {u"displayString"_s, u"Admin"_s}, {u"title"_s, u"Admin"_s}};
    // A missing intention is settled as empty text and does not lead to a question back to the
    // caller.
    QTest::newRow("an intention not given resolves to the empty text")
        << u"ResolveLegacyParameter"_s << QVariantList{u"StartSessionIntent"_s, u"intention"_s, QVariantMap()}
        << QVariantList{success(QString())};
    QTest::newRow("period 0 taken as it is")
        << u"ResolveLegacyParameter"_s
        << QVariantList{u"TotalFocusTimeIntent"_s, u"period"_s, QVariantMap{{u"period"_s, 0}}}
        << QVariantList{success(0)};
    // One result comes back per chosen category. Admin is put before Work, the reverse of the
    // saved order, so a resolver that sorted or looked up by the store's order would fail.
    QTest::newRow("two categories chosen, in order")
        << u"ResolveLegacyParameter"_s
        << QVariantList{u"SelectProjectIntent"_s, u"project"_s,
                        QVariantMap{{u"project"_s, QVariantList{admin, work}}}}
        << QVariantList{success(admin), success(work)};
    // Reading is archived in the saved projects and therefore missing here; the other two keep the
    // order in which they were saved.
    QTest::newRow("category names: the active ones")
        << u"LegacyParameterOptions"_s << QVariantList{u"StartSessionIntent"_s, u"categoryName"_s}
        << QVariantList{u"Work"_s, u"Admin"_s};
    QTest::newRow("categories for the widget")
        << u"LegacyParameterOptions"_s << QVariantList{u"SelectProjectIntent"_s, u"project"_s}
        << QVariantList{work, admin};
}

void TestLegacyIntentsBus::resolutionsAndOptions()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QVariantList, expected);
    LegacyFixture l(m_bus);
    QVERIFY(l.f.service->start());
    // Saved after the service has started, so the options must reflect the store at the time of
    // the call and not a copy taken at the start.
    QVERIFY(AppGroup::projectsRepository()
                ->save({Project{u"W"_s, u"Work"_s, 1.0, ProjectStatus::active, ColorHash::two},
                        Project{u"R"_s, u"Reading"_s, 2.0, ProjectStatus::archived, ColorHash::two},
                        Project{u"A"_s, u"Admin"_s, 3.0, ProjectStatus::active, ColorHash::two}})
                .has_value());
    const QDBusMessage reply = l.f.call(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(plainArguments(reply).value(0).toList(), expected);
}

void TestLegacyIntentsBus::activitiesContinued()
{
    LegacyFixture l(m_bus);
    QVERIFY(l.f.service->start());
    const QDBusMessage page =
        l.f.call(u"ContinueUserActivity"_s,
                 {u"com.quorvel.kairu.pagination"_s,
                  QVariantMap{{u"userInfo"_s, QVariantMap{{u"page"_s, u"Settings:SlackBlocker"_s}}}}});
    QCOMPARE(plainArguments(page), QVariantList{true});
    // The page from the user information reaches the navigation unchanged, and the activity also
    // becomes the active one, which the next check reads from the store.
    QCOMPARE(l.pages.pages, QStringList{u"Settings:SlackBlocker"_s});
    QCOMPARE(l.activities->activeUserActivity()->userInfo.value(u"page"_s).toString(),
             u"Settings:SlackBlocker"_s);

    // The intents extension hands a start on with the intent it answered.
    const QDBusMessage start = l.f.call(
        u"ContinueUserActivity"_s,
        {u"StartSessionIntent"_s,
         QVariantMap{{u"intent"_s, QVariantMap{{u"categoryName"_s, u"Work"_s}, {u"durationMinute"_s, 50}}}}});
    QCOMPARE(plainArguments(start), QVariantList{true});
    l.f.settle();
    QVERIFY(l.f.machine.state() == SessionState::session || l.f.machine.state() == SessionState::breathe);
    // The activity names the category by its title "Work", and the timer ends up with the project
    // whose id is "W".
    QCOMPARE(l.f.machine.projects->activeProject().id, u"W"_s);
    QCOMPARE(l.continued, 2);
}

// The caller learns whether its activity was carried out: a command the timer refuses, or one the app has no
// use for, is answered false and changes nothing.
void TestLegacyIntentsBus::continuationAnswersWhatHappened_data()
{
    QTest::addColumn<QString>("activityType");
    QTest::addColumn<QVariantMap>("activity");
    QTest::addColumn<SessionState>("from");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<SessionState>("expectedState");
    // The "intent" key has to be there even though its map is empty: it is what makes the activity
    // carry an intent at all.
    const QVariantMap noParameters{{u"intent"_s, QVariantMap()}};
    QTest::newRow("a pause of a running focus")
        << u"ToggleSessionPauseIntent"_s << noParameters << SessionState::session << true
        << SessionState::session_paused;
    QTest::newRow("a pause while idle is refused")
        << u"ToggleSessionPauseIntent"_s << noParameters << SessionState::idle << false << SessionState::idle;
    QTest::newRow("a finish while idle is refused")
        << u"FinishSessionIntent"_s << noParameters << SessionState::idle << false << SessionState::idle;
    QTest::newRow("a break during a break is refused")
        << u"BreakSessionIntent"_s << noParameters << SessionState::rest << false << SessionState::rest;
    // A week has 7 × 24 × 60 = 10080 minutes, so 10081 is the first whole number past the limit.
    QTest::newRow("a start longer than a week starts nothing")
        << u"StartSessionIntent"_s << QVariantMap{{u"intent"_s, QVariantMap{{u"durationMinute"_s, 10081}}}}
        << SessionState::idle << false << SessionState::idle;
    // An unknown type passes the transport because no intent and no stray key come with it; it is
    // the app that answers false.
    QTest::newRow("an activity of a type the app does not know")
        << u"com.quorvel.kairu.other"_s << QVariantMap() << SessionState::session << false
        << SessionState::session;
}

void TestLegacyIntentsBus::continuationAnswersWhatHappened()
{
    QFETCH(QString, activityType);
    QFETCH(QVariantMap, activity);
    QFETCH(SessionState, from);
    QFETCH(bool, answer);
    QFETCH(SessionState, expectedState);
    LegacyFixture l(m_bus);
    QVERIFY(l.f.service->start());
    l.f.machine.reach(from);
    const QDBusMessage reply = l.f.call(u"ContinueUserActivity"_s, {activityType, activity});
    // A refused command is still a normal reply carrying false; errors are kept for requests that
    // do not decode.
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(plainArguments(reply), QVariantList{answer});
    // Lets pending work finish first, so that a state change arriving after the answer is caught
    // as well.
    l.f.settle();
    QCOMPARE(toString(l.f.machine.state()), toString(expectedState));
    // Only a command that was carried out leaves an event, so a row answered false must leave the
    // list empty.
    QCOMPARE(l.f.instr.events.size(), answer ? 1 : 0);
}

QTEST_MAIN(TestLegacyIntentsBus)
#include "test_legacyintentsbus.moc"
