/*
 * Drives the app's answers to notification buttons end to end: a notification is shown through the
 * desktop's notification path, a fake server signals a press, and the test compares the timer's
 * state and the usage events recorded. Each test builds its own fixture, skips if the bus did not
 * start, brings the timer into a state, shows a notification, presses it and then checks. The
 * press helper clears the recorded events first, so later comparisons cover only what followed the
 * latest press. Time is virtual and moves only when a test advances it, apart from the real waits
 * for the server's messages.
 */
#include "DesktopNotificationsFixture.h"
#include "FakeSleepSource.h"

#include "app/notify/NotificationManager.h"
#include "app/notify/types/NotificationCategories.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/shell/StatusItemView.h"
#include "viewtest/ViewTest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using S = SessionState;
namespace Category = AppNotificationCategory;

// Lets the enum be a column type in the data tables, which hand their values over through Qt's
// metatype system. The macro specialises a Qt template, so it stands at global scope with the
// qualified name.
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

const QRect screen(0, 0, 1440, 900);

using Events = QList<std::pair<QString, QVariantMap>>;

// Each event as its name and its properties' JSON, for readable comparisons.
QStringList described(const Events& events)
{
    // One line per event, in recorded order, such as TakeABreak
    // {"source":"PushNotificationAction"}. Variant maps keep their keys sorted, so equal
    // properties give equal text whatever order they were inserted in.
    QStringList lines;
    for (const auto& [name, properties] : events)
        lines << name + u' ' +
                     QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(properties))
                                           .toJson(QJsonDocument::Compact));
    return lines;
}

QVariantMap fromAction(QVariantMap properties = {})
{
    // Replaces a source already in the map. With minutes 5 passed in, the result holds both
    // entries and is described as {"minutes":5,"source":"PushNotificationAction"}.
    properties.insert(u"source"_qs, u"PushNotificationAction"_qs);
    return properties;
}

// The launched app and its delegate over the desktop's notification path.
struct ResponseFixture : DesktopNotificationsFixture
{
    ResponseFixture()
    {
        // Without a running bus there is nothing to launch against: the delegate stays null, and a
        // test has to skip before it touches the fixture any further.
        if (!ready)
            return;
        // The exit callback records the code instead of ending the process, so a quit can run to
        // its end inside a test. The status item is a recording view for the same reason: nothing
        // reaches a real tray.
        delegate = std::make_unique<AppDelegate>(
            *app, AppDelegate::Platform{std::make_shared<FakeSleepSource>(), nullptr,
                                        [this](int code) { exits << code; },
                                        [] { return std::make_unique<RecordingStatusItemView>(); }});
        // Launching is part of the setup: from here the delegate is in place to receive the
        // answers that the tests send through the server.
        delegate->applicationDidFinishLaunching();
    }

    // Brings the timer into `state` the way a user gets there.
    void reach(SessionState state)
    {
        // A fresh fixture is already idle. The other states build on one another: rest_end, for
        // example, starts a focus, runs 1501 seconds, takes the break and runs 301 more. The order
        // of the branches below is therefore the order of the steps.
        if (state == S::idle)
            return;
        startFocus();
        if (state == S::session_paused)
            machine().event(SessionEvent(SessionEventKind::togglePauseTimer));
        // One second beyond the planned 1500, so that the end has passed and is not merely due.
        // The break below gets the same extra second after its 300.
        if (state == S::session_end || state == S::rest || state == S::rest_end)
            advance(25 * 60 + 1);
        if (state == S::rest || state == S::rest_end)
            machine().event(SessionEvent::takeRest({std::nullopt, std::nullopt, true}));
        if (state == S::rest_end)
            advance(5 * 60 + 1);
        // Guards the setup, so that a wrong starting state is reported here and not as a puzzling
        // result of the press. A mismatch fails the test but returns only from this helper.
        QCOMPARE(toString(machine().state()), toString(state));
    }

    // Shows a notification of `category` carrying `payload`; its id at the server.
    uint show(const QString& category, const QVariantMap& payload = {})
    {
        // The count taken before the request is how the arrival is noticed, since the request
        // travels over the bus and the server records it later.
        const int before = int(server->notifications.size());
        desktop->add({u"press"_qs, {u"Title"_qs, u"Body"_qs, QString(), category, payload}, {}});
        // Waits up to ten real seconds with the event loop running. Zero can stand for failure
        // because the notification specification never gives it out as an id.
        if (!QTest::qWaitFor([&] { return server->notifications.size() > before; }, 10'000))
            return 0;
        return server->notifications.last().id;
    }

    // Presses `action` on the shown notification and lets the answer run to its end. The server's next answer
    // to us comes after its signal, so once the app has it the press has been heard; then the delayed start
    // of a session, if any, falls due.
    void press(uint id, const QString& action)
    {
        // Drops what reaching the state and showing the notification recorded. When show() is
        // called as an argument of this function, it has finished before this line runs.
        f.usage->events.clear();
        server->sendActionInvoked(id, action);
        AppFixture::await(desktop->serverAnswers());
        // A handled press can queue further work, which can queue more in turn, so a single pass
        // over the event loop might stop halfway. Tests that expect no effect depend on this
        // draining, because they compare once without waiting.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        // One virtual second is enough for the delayed start. It adds to the time elapsed, not to
        // the timer's total, so the totals compared afterwards stay exact.
        advance(1);
        QCoreApplication::processEvents();
    }

    Events timerEvents() const
    {
        // Keeps the recorded order and ignores usage events that are not about timer commands. A
        // name missing from the list below goes unseen, so a new timer command has to be added
        // here, or the tests that expect no events would pass even though it ran.
        Events events;
        static const QStringList timer{u"StartSession"_qs, u"TakeABreak"_qs,      u"AbandonSession"_qs,
                                       u"StopWorking"_qs,  u"RepeatSession"_qs,   u"IncrementSessionBy"_qs,
                                       u"PauseSession"_qs, u"IncrementBreakBy"_qs};
        for (const auto& event : f.usage->events)
            if (timer.contains(event.first))
                events.append(event);
        return events;
    }

    // Holds a reference to the app owned by the base fixture. As a member of the derived struct it
    // is destroyed before the base, so the delegate goes first.
    std::unique_ptr<AppDelegate> delegate;
    // Codes passed to the exit callback, in order. Comparing the whole list also shows how often
    // the app asked to exit.
    QList<int> exits;
};

// A macro because QSKIP returns from the function it is written in: inside a helper it would leave
// only the helper, and the test would go on with a null delegate.
#define REQUIRE_BUS(fixture)                                                                                 \
    if (!(fixture).ready)                                                                                    \
        QSKIP("dbus-daemon is not available or did not start");

} // namespace

class TestNotificationResponses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each button of the table, pressed in the state its notification belongs to: the command happens and
    // its event is recorded with the button's source.
    void buttons_data()
    {
        QTest::addColumn<SessionState>("before");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("action");
        QTest::addColumn<SessionState>("after");
        // The planned length in seconds after the press. Zero means that the row does not check
        // it, as in the rows that end idle or breathing.
        QTest::addColumn<double>("totalSecond");
        QTest::addColumn<Events>("events");
        namespace Se = Category::Session::Actions;
        namespace P = Category::SessionPause::Actions;
        namespace R = Category::Rest::Actions;
        const QString session = Category::Session::identifier();
        const QString ending = Category::SessionEnding::identifier();
        const QString pause = Category::SessionPause::identifier();
        const QString rest = Category::Rest::identifier();
        const QString extend = Category::SessionEnding::Actions::IncrementFiveMinute::identifier();
        // Shared by the four rows that add five minutes. The event's name tells which timer was
        // extended; the properties are the same for a session and a break.
        const QVariantMap five = fromAction({{u"minutes"_qs, 5}});
        // Reflection is on by default: each finish below skips it.
        QTest::newRow("session: take a break")
            << S::session_end << session << Se::StartBreak::identifier() << S::rest << 300.0
            << Events{{u"TakeABreak"_qs, fromAction()}};
        QTest::newRow("session: abandon") << S::session << session << Se::AbandonSession::identifier()
                                          << S::idle << 0.0 << Events{{u"AbandonSession"_qs, fromAction()}};
        QTest::newRow("session: finish") << S::session_end << session << Se::FinishSession::identifier()
                                         << S::idle << 0.0 << Events{{u"StopWorking"_qs, fromAction()}};
        QTest::newRow("session: repeat") << S::session_end << session << Se::RepeatSession::identifier()
                                         << S::breathe << 0.0 << Events{{u"RepeatSession"_qs, fromAction()}};
        // Exactly five minutes past the planned end, however long the session ran over it.
        QTest::newRow("session: five more") << S::session_end << session << extend << S::session << 1800.0
                                            << Events{{u"IncrementSessionBy"_qs, five}};
        // Extended before the end, the total is the same as in the row above: 1500 + 300 = 1800.
        QTest::newRow("ending soon: five more") << S::session << ending << extend << S::session << 1800.0
                                                << Events{{u"IncrementSessionBy"_qs, five}};
        // The state at the time of the press decides, not the notification's category: a session's
        // button extends the running break, 300 + 300 = 600, and the event names the break.
        QTest::newRow("ending soon, pressed in a break: five more")
            << S::rest << ending << extend << S::rest << 600.0 << Events{{u"IncrementBreakBy"_qs, five}};
        // Pausing and resuming leave the planned length alone, so the total is still 1500.
        QTest::newRow("pause: continue")
            << S::session_paused << pause << P::ContinueSession::identifier() << S::session << 1500.0
            << Events{{u"PauseSession"_qs, fromAction({{u"enabled"_qs, false}})}};
        // Resumed in the app meanwhile: the button pauses again, and the event says so.
        QTest::newRow("pause: continue, already running")
            << S::session << pause << P::ContinueSession::identifier() << S::session_paused << 1500.0
            << Events{{u"PauseSession"_qs, fromAction({{u"enabled"_qs, true}})}};
        QTest::newRow("pause: finish") << S::session_paused << pause << P::FinishSession::identifier()
                                       << S::idle << 0.0 << Events{{u"StopWorking"_qs, fromAction()}};
        QTest::newRow("rest: start a session")
            << S::rest_end << rest << R::StartSession::identifier() << S::breathe << 0.0
            << Events{{u"StartSession"_qs, fromAction()}};
        QTest::newRow("rest: abandon") << S::rest << rest << R::AbandonRest::identifier() << S::idle << 0.0
                                       << Events{{u"AbandonSession"_qs, fromAction()}};
        QTest::newRow("rest: finish") << S::rest_end << rest << R::FinishRest::identifier() << S::idle << 0.0
                                      << Events{{u"StopWorking"_qs, fromAction()}};
        // The break had already run out, at 301 of 300 seconds. Five more minutes make the total
        // 600 and put the timer back from rest_end into rest.
        QTest::newRow("rest: five more")
            << S::rest_end << rest << extend << S::rest << 600.0 << Events{{u"IncrementBreakBy"_qs, five}};
    }

    void buttons()
    {
        QFETCH(SessionState, before);
        QFETCH(QString, category);
        QFETCH(QString, action);
        QFETCH(SessionState, after);
        QFETCH(double, totalSecond);
        QFETCH(Events, events);
        ResponseFixture r;
        REQUIRE_BUS(r);
        r.reach(before);
        const uint id = r.show(category);
        QVERIFY(id > 0);
        r.press(id, action);
        // Retried for a while, since the command may finish after the press helper returns. The
        // events come first, so a wrong command shows up by name before the state is compared.
        QTRY_COMPARE(described(r.timerEvents()), described(events));
        QTRY_COMPARE(toString(r.machine().state()), toString(after));
        if (totalSecond > 0)
            QCOMPARE(r.machine().countdownTimer().totalSecond(), totalSecond);
    }

    // Finishing from a paused session skips the reflection; the break's start button starts a free session
    // named after the last one.
    void finishAndStartAgain()
    {
        ResponseFixture r;
        REQUIRE_BUS(r);
        r.reach(S::session_paused);
        r.press(r.show(Category::SessionPause::identifier()),
                Category::SessionPause::Actions::FinishSession::identifier());
        QTRY_COMPARE(toString(r.machine().state()), toString(S::idle));
        // The break is taken from idle here, so no session is active when the start button is
        // pressed, and the task name checked below has to come from the session finished before.
        r.machine().event(SessionEvent::takeRest({std::nullopt, std::nullopt, true}));
        QCOMPARE(toString(r.machine().state()), toString(S::rest));
        r.press(r.show(Category::Rest::identifier()), Category::Rest::Actions::StartSession::identifier());
        QTRY_COMPARE(toString(r.machine().state()), toString(S::breathe));
        QCOMPARE(r.machine().mainTask(), u"Write the report"_qs);
        // The cast yields null for another kind of session, so this checks the type as well as
        // that a session exists.
        QVERIFY(std::dynamic_pointer_cast<const FreeActiveSession>(r.machine().activeSession()));
    }

    // A button of a state the timer has left, a button of another category, the body of the notification
    // and names outside the tables: nothing runs and nothing is recorded.
    void nothingHappens_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("action");
        const QString session = Category::Session::identifier();
        QTest::newRow("finish after the session was finished in the app")
            << S::idle << session << Category::Session::Actions::FinishSession::identifier();
        QTest::newRow("abandon after the break was abandoned in the app")
            << S::idle << Category::Rest::identifier() << Category::Rest::Actions::AbandonRest::identifier();
        QTest::newRow("start from a break that ended in the app")
            << S::session << Category::Rest::identifier()
            << Category::Rest::Actions::StartSession::identifier();
        QTest::newRow("five more while idle")
            << S::idle << Category::SessionEnding::identifier()
            << Category::SessionEnding::Actions::IncrementFiveMinute::identifier();
        // The state fits neither the button nor its category here, while in the two rows with a
        // wrong category below the button alone would suit the running session. Those rows show
        // that the category is checked too.
        QTest::newRow("a break's button on a session's notification")
            << S::session_end << session << Category::Rest::Actions::AbandonRest::identifier();
        QTest::newRow("the body") << S::session_end << session << u"default"_qs;
        QTest::newRow("an unknown button") << S::session << session << u"Explode"_qs;
        QTest::newRow("an unknown category")
            << S::session << u"elsewhere"_qs << Category::Session::Actions::AbandonSession::identifier();
        QTest::newRow("no category") << S::session << QString()
                                     << Category::Session::Actions::AbandonSession::identifier();
    }

    void nothingHappens()
    {
        QFETCH(SessionState, state);
        QFETCH(QString, category);
        QFETCH(QString, action);
        ResponseFixture r;
        REQUIRE_BUS(r);
        r.reach(state);
        // Taken before the notification is shown, so that an unwanted extension is noticed even
        // where the state would stay the same.
        const double total = r.machine().countdownTimer().totalSecond();
        r.press(r.show(category), action);
        // Compared once, without retrying: a retry would succeed at once on the unchanged state
        // and prove nothing more. The press helper has already let any effect happen.
        QCOMPARE(toString(r.machine().state()), toString(state));
        QCOMPARE(r.machine().countdownTimer().totalSecond(), total);
        QCOMPARE(described(r.timerEvents()), QStringList());
    }

    // The window tracker's suggestion starts a free session from its payload; a payload without text under
    // "intention" or "projectId" starts nothing, and notes that are not text are left out.
    void windowTracker_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("notes");
        const QVariant intention(u"Reply to the review"_qs);
        const QVariant project(u"p-1"_qs);
        QTest::newRow("intention and category")
            << QVariantMap{{u"intention"_qs, intention}, {u"projectId"_qs, project}} << true << QString();
        QTest::newRow("with notes") << QVariantMap{{u"intention"_qs, intention},
                                                   {u"projectId"_qs, project},
                                                   {u"notes"_qs, u"Start with the tests"_qs}}
                                    << true << u"Start with the tests"_qs;
        // Notes are optional, so a number in their place costs only the notes. The same mistake in
        // the intention or the project id, in the rows below, prevents the start.
        QTest::newRow("notes not text")
            << QVariantMap{{u"intention"_qs, intention}, {u"projectId"_qs, project}, {u"notes"_qs, 12}}
            << true << QString();
        QTest::newRow("no intention") << QVariantMap{{u"projectId"_qs, project}} << false << QString();
        QTest::newRow("intention not text")
            << QVariantMap{{u"intention"_qs, 7}, {u"projectId"_qs, project}} << false << QString();
        QTest::newRow("no category id") << QVariantMap{{u"intention"_qs, intention}} << false << QString();
        QTest::newRow("category id not text")
            << QVariantMap{{u"intention"_qs, intention}, {u"projectId"_qs, QVariantList{1}}} << false
            << QString();
        QTest::newRow("empty") << QVariantMap{} << false << QString();
    }

    void windowTracker()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(bool, starts);
        QFETCH(QString, notes);
        ResponseFixture r;
        REQUIRE_BUS(r);
        // No state is set up first: the suggestion is pressed while the timer is idle, as it is
        // after launch.
        r.press(r.show(Category::Idle::identifier(), payload),
                Category::Idle::Actions::StartSessionFromWindowTracker::identifier());
        if (!starts) {
            QCOMPARE(toString(r.machine().state()), toString(S::idle));
            QCOMPARE(described(r.timerEvents()), QStringList());
            return;
        }
        // A focus started from here breathes first.
        QTRY_COMPARE(toString(r.machine().state()), toString(S::breathe));
        QCOMPARE(r.machine().mainTask(), u"Reply to the review"_qs);
        QCOMPARE(r.machine().formReflectNotes(), notes);
        // The source differs from that of the other buttons, so the helper that fills in the usual
        // one is not used here.
        QCOMPARE(described(r.timerEvents()),
                 described({{u"StartSession"_qs, {{u"source"_qs, u"PushNotificationWindowTracker"_qs}}}}));
    }

    // The whole way: the app's own session-end notification, fired on virtual time, shows its buttons; the
    // break button starts the break, which withdraws the notification, so a second press is not heard.
    void firedNotification()
    {
        ResponseFixture r;
        REQUIRE_BUS(r);
        r.startFocus();
        r.advance(25 * 60 + 1);
        const QString takeBreak = Category::Session::Actions::StartBreak::identifier();
        // Looks for the button and not for a count or a title, since the app may show other
        // notifications on the way to the session's end.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const auto& shown : r.server->notifications)
                    if (shown.actions.contains(takeBreak))
                        return true;
                return false;
            },
            10'000));
        uint id = 0;
        for (const auto& shown : r.server->notifications)
            if (shown.actions.contains(takeBreak))
                id = shown.id;
        r.press(id, takeBreak);
        QTRY_COMPARE(toString(r.machine().state()), toString(S::rest));
        QCOMPARE(described(r.timerEvents()), described({{u"TakeABreak"_qs, fromAction()}}));
        // The withdrawal has to reach the server before the second press, otherwise that press
        // could still count as one on a shown notification.
        QTRY_VERIFY(r.server->closed.contains(id));
        r.press(id, takeBreak);
        QCOMPARE(toString(r.machine().state()), toString(S::rest));
        QCOMPARE(described(r.timerEvents()), QStringList());
    }

    // The app checks the permission at start: with the server there, notifications are authorised.
    void permissionAtStart()
    {
        ResponseFixture r;
        REQUIRE_BUS(r);
        // Retried because the status depends on an answer from the server, which arrives after
        // launch has returned. The casts give the comparison plain numbers to print.
        QTRY_COMPARE(int(r.app->notificationManager().authorizationStatus()),
                     int(NotificationAuthorizationStatus::authorized));
    }

    // Once the quit is under way an answer runs nothing, and the quit withdraws what was shown, so a later
    // press is not heard.
    void duringQuit()
    {
        ResponseFixture r;
        REQUIRE_BUS(r);
        r.reach(S::session);
        const uint id = r.show(Category::Session::identifier());
        r.delegate->requestQuit(AppDelegate::QuitOrigin::system);
        QVERIFY(r.delegate->quitState() != AppDelegate::QuitState::running);
        // Handed straight to the delegate, past the server, so that the answer arrives even though
        // the notification is being withdrawn. It names a button that would otherwise suit the
        // running session.
        const NotificationResponse abandon{
            Category::Session::identifier(), Category::Session::Actions::AbandonSession::identifier(), {}};
        // A future that is finished on return means that the answer was settled at once, with no
        // work left pending. It is tried during the quit and again after the exit was requested.
        QVERIFY(r.delegate->didReceive(abandon).isFinished());
        QTRY_COMPARE(r.exits, QList<int>{0});
        QVERIFY(r.delegate->didReceive(abandon).isFinished());
        QTRY_VERIFY(r.server->closed.contains(id));
        r.press(id, Category::Session::Actions::AbandonSession::identifier());
        // An abandon that had run would have left the timer idle, so this covers the two direct
        // calls as well. The event list below covers only the last press, which cleared the
        // earlier ones.
        QCOMPARE(toString(r.machine().state()), toString(S::session));
        QCOMPARE(described(r.timerEvents()), QStringList());
    }
};

int main(int argc, char** argv)
{
    // The screens come before the application object because Qt settles on its platform while that
    // object is being constructed.
    useOffscreenScreens({screen});
    keptGuiApplication(argc, argv);
    TestNotificationResponses test;
    // The result is the number of failed tests, so the process ends with zero only if none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_notificationresponses.moc"
