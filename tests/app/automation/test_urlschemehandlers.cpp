/*
 * Runs whole links through the URL scheme handlers and compares what the recording fixture saw
 * afterwards. The main table, routes, gives each link a set of fixture flags and the effects
 * expected from it; its test body turns the recorded commands, events, destinations and opened
 * links into text and compares them column by column. The other tests look closer at the start
 * record, the single use of a Slack registration and the swap of window managers. Handling is
 * asynchronous, so run must finish before anything recorded is read.
 */
#include "URLSchemeFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

// Test data columns travel as QVariant, so the type of the expected column in startParams needs a
// meta-type.
Q_DECLARE_METATYPE(kairu::StartSessionParams)

namespace {

// Bit flags, so a row can combine them: slackOpen | slackFails is 4 + 8 = 12, and routes tests
// each bit with &. A new flag must be the next power of two, or it would switch on others as well.
enum Setup { plain = 0, refusing = 1, loggedIn = 2, slackOpen = 4, slackFails = 8, paused = 16 };

// "PauseSession enabled=false source=URLScheme": the event and its properties in name order.
QString eventText(const QPair<UsageInstrumentation::EventName, QVariantMap>& event)
{
    // QVariantMap iterates in key order, which puts enabled before source however the handler
    // inserted them. Expected texts must follow that order. An event without properties gives its
    // bare name.
    QStringList parts{toString(event.first)};
    for (auto it = event.second.constBegin(); it != event.second.constEnd(); ++it)
        parts.append(it.key() + u'=' + it.value().toString());
    return parts.join(u' ');
}

// Resolves one link and returns its outcome once the future has finished. A future that does not
// finish in time comes back as an error outcome, so a hang fails the calling test and does not
// block it.
URLSchemeOutcome run(URLSchemeFixture& f, const QString& url)
{
    auto future = f.handlers.resolveAndHandleCallback(QUrl(url));
    // Continuations land on the event loop, as in the app.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }))
        return tl::unexpected(QStringLiteral("still running"));
    // Reached only when the future is finished. Calling result() earlier would block this thread,
    // and the continuations that need its event loop could then not run.
    return future.result();
}

} // namespace

class TestURLSchemeHandlers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One URL from outside, all it causes: the command, the usage event, an alert or a toast, where the
    // window goes, and the callback opened.
    void routes_data()
    {
        // An empty text in a column means that this effect must not happen, so each row also
        // checks for the absence of side effects.
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("callback");

        QTest::newRow("pause, then its success callback")
            << "kairu:///pause?x-success=shortcuts%3A%2F%2F" << int(plain) << "togglePause"
            << "PauseSession enabled=false source=URLScheme"
            << "" << false << ""
            << "shortcuts://";
        // With this source, enabled is true when a paused session resumes and false when it
        // pauses. The AppShortcut rows in the activity handler tests expect the opposite for the
        // same command, so the two cannot share one computation.
        QTest::newRow("resume reports enabled") << "kairu:///pause" << int(paused) << "togglePause"
                                                << "PauseSession enabled=true source=URLScheme"
                                                << "" << false << ""
                                                << "";
        // The action may also follow the x-callback-url host; the path /finish then means the same
        // as it would without a host.
        QTest::newRow("x-callback-url host") << "kairu://x-callback-url/finish" << int(plain) << "stopWorking"
                                             << "StopWorking source=URLScheme"
                                             << "" << false << ""
                                             << "";
        QTest::newRow("start previous") << "kairu:///start-previous" << int(plain) << "startPreviousSession"
                                        << "StartSession source=URLScheme"
                                        << "" << false << ""
                                        << "";
        QTest::newRow("abandon") << "kairu:///abandon" << int(plain) << "abandonSession"
                                 << "AbandonSession source=URLScheme"
                                 << "" << false << ""
                                 << "";
        QTest::newRow("break") << "kairu:///break" << int(plain) << "startBreak"
                               << "TakeABreak source=URLScheme"
                               << "" << false << ""
                               << "";
        QTest::newRow("start") << "kairu:///start?intent=Write" << int(plain) << "startSession"
                               << "StartSession source=URLScheme"
                               << "" << false << ""
                               << "";
        // The command is still listed because the timer service was asked and then refused. The
        // x-error link already has a query, a=1, so the reason is joined with & and not ?, and its
        // leading $ arrives as %24. A refusal by the timer shows no toast.
        QTest::newRow("refused command: x-error with the reason, no event")
            << "kairu:///"
               "pause?x-success=https%3A%2F%2Fok.example&x-error=https%3A%2F%2Ferr.example%2Fe%3Fa%3D1"
            << int(refusing) << "togglePause"
            << ""
            << "" << false << ""
            << "https://err.example/e?a=1&errorMessage=%24invalid_action_current_status";
        QTest::newRow("success callback given second still opens")
            << "kairu:///abandon?x-error=https%3A%2F%2Ferr.example&x-success=https%3A%2F%2Fok.example"
            << int(plain) << "abandonSession"
            << "AbandonSession source=URLScheme"
            << "" << false << ""
            << "https://ok.example";
        // An empty value survives parsing as an empty string, so the handler has to treat an empty
        // callback like a missing one: the command runs and nothing is opened.
        QTest::newRow("empty x-success opens nothing")
            << "kairu:///abandon?x-success=" << int(plain) << "abandonSession"
            << "AbandonSession source=URLScheme"
            << "" << false << ""
            << "";

        // Parameters are checked before the timer service is asked, hence the empty command. This
        // x-error link has no query yet, so the reason starts with ?, and the quotes around the
        // parameter name are encoded as %22.
        QTest::newRow("bad duration refuses before running")
            << "kairu:///start?duration=abc&x-error=https%3A%2F%2Ferr.example" << int(plain) << ""
            << ""
            << "" << true << ""
            << "https://"
               "err.example?errorMessage=%22duration%22%20must%20be%20whole%20minutes%20from%201%20to%"
               "2010080";
        QTest::newRow("negative duration refused") << "kairu:///start?duration=-5" << int(plain) << ""
                                                   << ""
                                                   << "" << true << ""
                                                   << "";
        // Pausing has no use for categoryId, yet the blank in it still stops the link, because the
        // check covers the whole query whatever the route.
        QTest::newRow("bad parameter on any route") << "kairu:///pause?categoryId=a%20b" << int(plain) << ""
                                                    << ""
                                                    << "" << true << ""
                                                    << "";
        // Opening this callback would come straight back to the app and abandon the session just
        // paused. The link is refused as a whole, so not even the pause runs.
        QTest::newRow("own scheme never a callback")
            << "kairu:///pause?x-success=kairu%3A%2F%2F%2Fabandon" << int(plain) << ""
            << ""
            << "" << true << ""
            << "";
        // Callbacks are checked one by one: the refused x-success stops the command, while the
        // acceptable x-error is still used to report why.
        QTest::newRow("script callback refused, x-error still told")
            << "kairu:///pause?x-success=javascript%3Aalert(1)&x-error=https%3A%2F%2Ferr.example"
            << int(plain) << ""
            << ""
            << "" << true << ""
            << "https://"
               "err.example?errorMessage=%22x-success%22%20is%20not%20a%20link%20this%20app%20may%20open";
        QTest::newRow("scheme not in the build setting")
            << "kairu:///pause?x-success=raycast%3A%2F%2Fx" << int(plain) << ""
            << ""
            << "" << true << ""
            << "";
        QTest::newRow("mail callback refused")
            << "kairu:///pause?x-success=mailto%3Aa%40b.example" << int(plain) << ""
            << ""
            << "" << true << ""
            << "";
        QTest::newRow("unknown action")
            << "kairu:///pauze?x-error=https%3A%2F%2Ferr.example" << int(plain) << ""
            << ""
            << "" << true << ""
            << "https://err.example?errorMessage=The%20link%20asks%20for%20nothing%20this%20app%20knows";
        QTest::newRow("unknown host") << "kairu://evil/pause" << int(plain) << ""
                                      << ""
                                      << "" << true << ""
                                      << "";
        QTest::newRow("another scheme") << "https:///pause" << int(plain) << ""
                                        << ""
                                        << "" << true << ""
                                        << "";
        // Paths are expected in kebab case. Normalising lowers capitals first, so this path would
        // become Settings:Slackblocker, which differs from the raw value Settings:SlackBlocker.
        QTest::newRow("capitalised destination") << "kairu:///Settings/SlackBlocker" << int(plain) << ""
                                                 << ""
                                                 << "" << true << ""
                                                 << "";
        // Routes match the exact path, so /pause/ is not /pause.
        QTest::newRow("route with trailing slash") << "kairu:///pause/" << int(plain) << ""
                                                   << ""
                                                   << "" << true << ""
                                                   << "";

        // The path / and an empty path are different requests: / activates the window and leaves
        // the page alone, while the empty path in the next row opens Main without the activate
        // call.
        QTest::newRow("root brings the window forward") << "kairu:///" << int(plain) << ""
                                                        << ""
                                                        << "" << false << "activate"
                                                        << "";
        QTest::newRow("empty path goes to the main screen") << "kairu://" << int(plain) << ""
                                                            << ""
                                                            << "" << false << "Main"
                                                            << "";
        QTest::newRow("settings page in kebab case") << "kairu:///settings/slack-blocker" << int(plain) << ""
                                                     << ""
                                                     << "" << false << "Settings:SlackBlocker"
                                                     << "";
        // The raw value of the destination is just Analytics; the 7 is carried in its date range,
        // and the test body writes both as "Analytics custom 7". Going to a page counts as
        // success, so x-success opens too.
        QTest::newRow("custom period")
            << "kairu:///analytics/custom/7?x-success=https%3A%2F%2Fok.example" << int(plain) << ""
            << ""
            << "" << false << "Analytics custom 7"
            << "https://ok.example";

        // %2B is decoded once, to a plus, and a plus is not turned into a blank, so the password
        // arrives as 12+34.
        QTest::newRow("login hands the password over")
            << "kairu:///login?password=12%2B34" << int(plain) << "login 12+34"
            << ""
            << "" << false << ""
            << "";
        // An empty password is still a password and is handed on, which leaves a trailing blank
        // after login. The bare name password, two rows below, counts as missing and raises the
        // alert.
        QTest::newRow("login with empty password") << "kairu:///login?password=" << int(plain) << "login "
                                                   << ""
                                                   << "" << false << ""
                                                   << "";
        // The password must not reach the login service while someone is signed in. The refusal
        // shows as an alert, not a toast.
        QTest::newRow("login while signed in") << "kairu:///login?password=1234" << int(loggedIn) << ""
                                               << ""
                                               << "$youre_logged_in" << false << ""
                                               << "";
        QTest::newRow("login without password")
            << "kairu:///login?password&x-error=https%3A%2F%2Ferr.example" << int(plain) << ""
            << ""
            << "Please provide password in URL scheme" << false << ""
            << "https://err.example?errorMessage=Please%20provide%20password%20in%20URL%20scheme";

        // The Slack service gets the query still encoded, a%2Fb and not a/b, and without the
        // x-success item, which is meant for this app.
        QTest::newRow("slack callback with a registration open")
            << "kairu://slack/auth?code=a%2Fb&x-success=https%3A%2F%2Fok.example" << int(slackOpen)
            << "slack code=a%2Fb"
            << "SetSlackBlocker enabled=true"
            << "Slack integration has succeed." << false << "Settings:SlackBlocker"
            << "https://ok.example";
        QTest::newRow("slack path without host")
            << "kairu:///slack/auth?code=c" << int(slackOpen) << "slack code=c"
            << "SetSlackBlocker enabled=true"
            << "Slack integration has succeed." << false << "Settings:SlackBlocker"
            << "";
        // The query was handed over, so it is listed, but a failed exchange records no event and
        // moves no window. The alert and the callback use different texts; only the alert asks to
        // try again.
        QTest::newRow("slack refused by the server")
            << "kairu://slack/auth?code=c&x-error=https%3A%2F%2Ferr.example" << int(slackOpen | slackFails)
            << "slack code=c"
            << ""
            << "Slack integration failed. Please try again." << false << ""
            << "https://err.example?errorMessage=Slack%20integration%20failed";
        // Without an open registration the code is not passed on at all; the link ends in a toast
        // like an unknown one.
        QTest::newRow("slack callback nobody asked for") << "kairu://slack/auth?code=c" << int(plain) << ""
                                                         << ""
                                                         << "" << true << ""
                                                         << "";
        // The query decodes to notes=slack/auth. Looking for that text anywhere in the link would
        // take this pause for a Slack callback, even with a registration open, so the path has to
        // decide.
        QTest::newRow("slack/auth in another route's query is that route")
            << "kairu:///pause?notes=slack%2Fauth" << int(slackOpen) << "togglePause"
            << "PauseSession enabled=false source=URLScheme"
            << "" << false << ""
            << "";
        QTest::newRow("slack host with another path") << "kairu://slack/pause" << int(slackOpen) << ""
                                                      << ""
                                                      << "" << true << ""
                                                      << "";
    }
    void routes()
    {
        QFETCH(QString, url);
        QFETCH(int, setup);
        QFETCH(QString, command);
        QFETCH(QString, event);
        QFETCH(QString, alert);
        QFETCH(bool, toast);
        QFETCH(QString, destination);
        QFETCH(QString, callback);

        // A new fixture for each row keeps recorded effects from leaking into the next one. The
        // flags below must be set before run, since the handlers consult these services while they
        // work.
        URLSchemeFixture f;
        OpenedLinks links;
        f.timer.refusing = setup & refusing;
        f.auth.loggedIn = setup & loggedIn;
        f.slack.open = setup & slackOpen;
        f.slack.fails = setup & slackFails;
        if (setup & paused)
            f.store.setState(SessionState::session_paused);

        // The outcome has no column of its own. The last comparison derives it from toast, alert
        // and the refusing bit, which relies on the wording of the alerts: one starting with
        // Please or containing "failed" means refusal, while the Slack success alert does not. A
        // new alert text may need adding there.
        const auto outcome = run(f, url);

        // The three services are listed in a fixed order, timer, login, Slack, which is not the
        // order of the calls.
        QStringList commands = f.timer.commands;
        for (const auto& password : f.auth.passwords)
            commands.append(u"login " + password);
        for (const auto& query : f.slack.queries)
            commands.append(u"slack " + query);
        QCOMPARE(commands.join(u','), command);
        QStringList events;
        for (const auto& e : f.instr.events)
            events.append(eventText(e));
        QCOMPARE(events.join(u','), event);
        QCOMPARE(f.navigation.alerts.join(u','), alert);
        QCOMPARE(f.toasts.messages().size(), toast ? 1 : 0);
        QStringList destinations;
        for (const auto& d : f.navigation.destinations) {
            // The range is optional, so days is read only when one is present.
            const auto range = d.analyticsDateRange();
            destinations.append(range ? d.rawValue() + u" custom " + QString::number(range->days())
                                      : d.rawValue());
        }
        if (f.window->activateWindowCalled)
            destinations.append(QStringLiteral("activate"));
        QCOMPARE(destinations.join(u','), destination);
        // A completed Slack registration must reload the Slack data exactly once; other links must
        // not touch it.
        QCOMPARE(f.slack.loads, event.startsWith(u"SetSlackBlocker") ? 1 : 0);
        QStringList opened;
        // Full encoding keeps %24, %22 and %20 visible, so the comparison also proves how the
        // message was escaped.
        for (const auto& link : links.opened)
            opened.append(link.toString(QUrl::FullyEncoded));
        QCOMPARE(opened.join(u','), callback);
        // Done exactly when something ran without refusal.
        QCOMPARE(outcome.has_value(), !toast && alert != "$youre_logged_in" && !alert.startsWith(u"Please") &&
                                          !alert.contains(u"failed") && !(setup & refusing));
    }

    // The query fills the start record; what it leaves out stays absent, the title empty.
    void startParams_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<StartSessionParams>("expected");
        StartSessionParams none;
        // Sets the optional title to an empty string, which is not the same as leaving it unset.
        // Start intents without an intention leave it unset instead.
        none.title = QString();
        StartSessionParams full;
        full.title = QStringLiteral("Write report");
        full.projectId = QStringLiteral("X");
        full.projectName = QStringLiteral("Y");
        // The link gives minutes and the record holds seconds: duration=25 becomes 25 * 60 = 1500.
        full.durationSecond = 1500;
        full.notes = QStringLiteral("line 1\nline 2");
        StartSessionParams removed = none;
        QTest::newRow("no query") << "" << none;
        QTest::newRow("every field")
            << "?intent=Write%20report&categoryId=X&categoryName=Y&duration=25&notes=line%201%0Aline%202"
            << full;
        QTest::newRow("empty duration is the default") << "?duration=" << none;
        // The second intent has no equals sign, so it deletes the value a and the record equals
        // the one for no query at all.
        QTest::newRow("bare intent removes it") << "?intent=a&intent" << removed;
    }
    void startParams()
    {
        QFETCH(QString, query);
        QFETCH(StartSessionParams, expected);
        URLSchemeFixture f;
        f.store.setState(SessionState::idle);
        QVERIFY(run(f, u"kairu:///start" + query).has_value());
        QCOMPARE(f.timer.lastStart, expected);
    }

    // Each Slack registration answers one callback: a replayed link registers nothing more.
    void slackRegistrationIsUsedOnce()
    {
        URLSchemeFixture f;
        f.slack.open = true;
        QVERIFY(run(f, "kairu://slack/auth?code=c").has_value());
        QVERIFY(!run(f, "kairu://slack/auth?code=c").has_value());
        // Compared after both runs, so it shows that the second link never reached the Slack
        // service. Both runs must share one fixture for this to mean anything.
        QCOMPARE(f.slack.queries, QStringList{"code=c"});
    }

    // Before the main window exists a "/" brings nothing forward; after it does, the window's manager does.
    void windowManagerIsReplaced()
    {
        URLSchemeFixture f;
        auto later = std::make_shared<MockWindowManager>();
        // Replaces the manager the fixture started with. Checking both afterwards shows that the
        // handler looks up the current one when the link arrives and does not activate the old one
        // too.
        f.handlers.setWindowManager(later);
        QVERIFY(run(f, "kairu:///").has_value());
        QVERIFY(!f.window->activateWindowCalled);
        QVERIFY(later->activateWindowCalled);
    }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// below, after the class; without it the program does not link.
QTEST_MAIN(TestURLSchemeHandlers)
#include "test_urlschemehandlers.moc"
