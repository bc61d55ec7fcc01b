// The intents that change the running session (its intention, its category, five minutes more or less),
// called over a private bus and answered by the real machine, timer service and store on virtual time.
#include "app/automation/IntentsFixture.h"

#include "app/automation/UpdateCurrentIntentionAppIntent.h"
#include "app/engine/services/SessionTimerService.h"

#include <QDBusPendingCall>
#include <QTest>

#include <algorithm>

using namespace kairu;
using kairu::test::IntentsFixture;

namespace {

// Builds the expected sentence from its key with the same look-up the app uses, so the tests hold
// whatever the wording or language.
QString dialog(const QString& key, const QStringList& arguments = {})
{
    return LocalizedKey{key, arguments}.text();
}

// Takes the refusal text from the timer service itself: the caller on the bus has to get exactly
// the engine's own message.
QString refusedIn(SessionState state)
{
    return SessionTimerService::invalidActionError(state).errorDescription();
}

} // namespace

class TestSessionChangeIntents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fiveMinutesInEveryState_data();
    void fiveMinutesInEveryState();
    void updateSession_data();
    void updateSession();
    void intentionPrompt_data();
    void intentionPrompt();
    void filledIntentionIsIgnored();

private:
    // Shared by all tests and started once; each test makes its own fixture on it.
    test::PrivateBus m_bus;
};

// Skipping or failing here keeps Qt Test from running any of the other tests, none of which can
// work without the bus.
void TestSessionChangeIntents::initTestCase()
{
    if (!test::PrivateBus::available())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
}

// Makes a row for each of the two methods in each of the eight states, sixteen in all, so a change
// to the rules for one state shows up under that state's name.
void TestSessionChangeIntents::fiveMinutesInEveryState_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("event"); // empty: nothing recorded

    using S = SessionState;
    const QList<S> states{S::idle,        S::breathe,         S::session, S::session_paused,
                          S::session_end, S::session_reflect, S::rest,    S::rest_end};
    for (const bool increment : {true, false}) {
        const char* method = increment ? "IncrementTimerByFive" : "DecrementTimerByFive";
        const QString session =
            increment ? QStringLiteral("IncrementSessionBy") : QStringLiteral("DecrementSessionBy");
        const QString rest =
            increment ? QStringLiteral("IncrementBreakBy") : QStringLiteral("DecrementBreakBy");
        for (const S state : states) {
            // Only these two states refuse the call; idle accepts it.
            const bool accepted = state != S::breathe && state != S::session_reflect;
            // The session or break event is chosen by the state the machine is in. A state that is
            // neither can accept the call and still record nothing.
            const QString event = isSession(state) ? session : isRest(state) ? rest : QString();
            QTest::addRow("%s in %s", method, qPrintable(toString(state)))
                << QString::fromLatin1(method) << state << accepted << (accepted ? event : QString());
        }
    }
}

void TestSessionChangeIntents::fiveMinutesInEveryState()
{
    QFETCH(QString, method);
    QFETCH(SessionState, state);
    QFETCH(bool, accepted);
    QFETCH(QString, event);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.reach(state);
    // Read after the state is reached and before the call, so the difference is the work of the
    // call alone.
    const double totalBefore = f.machine.countdown->totalSecond();

    const QDBusMessage reply = f.call(method);
    // A refusal has to be complete: an error with the engine's message, no event recorded and the
    // length unchanged.
    if (!accepted) {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), f.service->errorName(QStringLiteral("Transition")));
        QCOMPARE(reply.errorMessage(), refusedIn(state));
        QVERIFY(f.instr.events.isEmpty());
        QCOMPARE(f.machine.countdown->totalSecond(), totalBefore);
        return;
    }
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const bool increment = method.startsWith(u"Increment");
    QCOMPARE(reply.arguments().value(0).toString(),
             dialog(increment ? QStringLiteral("$session_time_incremented")
                              : QStringLiteral("$session_time_decremented")));
    // Accepted but with nothing to record, so the checks on the event and the length below don't
    // apply.
    if (event.isEmpty()) {
        QVERIFY(f.instr.events.isEmpty());
        return;
    }
    QCOMPARE(f.instr.events.size(), 1);
    QCOMPARE(toString(f.instr.events.first().first), event);
    // "minutes" is 5 both ways, then the source.
    const QVariantMap properties{{QStringLiteral("minutes"), 5},
                                 {QStringLiteral("source"), QStringLiteral("AppShortcut")}};
    QCOMPARE(f.instr.events.first().second, properties);
    // Running or already ended, the planned end moves by exactly 300 s (never below a length of zero).
    QCOMPARE(f.machine.countdown->totalSecond(), std::max(totalBefore + (increment ? 300 : -300), 0.0));
}

// Expects "Write" where the machine already had an intention before the call, so that word in a
// row means the intention was left alone.
void TestSessionChangeIntents::updateSession_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QString>("mainTask");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("accepted");

    using S = SessionState;
    const QString general = Project::makeDefault().id;
    QTest::newRow("intention only") << S::session << QVariantMap{{"intention", "Essay"}} << "Essay" << general
                                    << true;
    QTest::newRow("category only") << S::session << QVariantMap{{"category", "W"}} << "Write"
                                   << "W" << true;
    QTest::newRow("both while paused")
        << S::session_paused << QVariantMap{{"intention", "Essay"}, {"category", "W"}} << "Essay"
        << "W" << true;
    // An unknown category is not an error: the call succeeds and the category that was active
    // stays.
    QTest::newRow("category no longer active gives the active one")
        << S::session << QVariantMap{{"category", "gone"}} << "Write" << general << true;
    // Fields that are left out mean "keep", not "clear".
    QTest::newRow("nothing filled in keeps both") << S::rest << QVariantMap{} << QString() << general << true;
    QTest::newRow("refused while idle")
        << S::idle << QVariantMap{{"intention", "Essay"}} << QString() << general << false;
    QTest::newRow("refused while breathing")
        << S::breathe << QVariantMap{{"intention", "Essay"}} << "Write" << general << false;
}

void TestSessionChangeIntents::updateSession()
{
    QFETCH(SessionState, state);
    QFETCH(QVariantMap, parameters);
    QFETCH(QString, mainTask);
    QFETCH(QString, category);
    QFETCH(bool, accepted);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.reach(state);

    // The parameters travel as one map argument, in which a missing key is a field the caller
    // didn't fill in.
    const QDBusMessage reply = f.call(QStringLiteral("UpdateCurrentSession"), {parameters});
    if (accepted) {
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).toString(), dialog(QStringLiteral("$session_updated")));
    } else {
        QCOMPARE(reply.errorName(), f.service->errorName(QStringLiteral("Transition")));
        QCOMPARE(reply.errorMessage(), refusedIn(state));
    }
    // Checked after refusals as well, where both values must be what they were before the call.
    QCOMPARE(f.machine.m().mainTask(), mainTask);
    QCOMPARE(f.machine.projects->activeProject().id, category);
    // Changing the intention or the category is not recorded as an event, even when it succeeds.
    QVERIFY(f.instr.events.isEmpty());
}

// Besides the three endings named below there is "gone", where the service is destroyed while the
// prompt is open.
void TestSessionChangeIntents::intentionPrompt_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<QString>("ending");    // "answer", "close" or "timeout"
    QTest::addColumn<QString>("errorKind"); // empty: answered
    QTest::addColumn<QString>("mainTask");

    using S = SessionState;
    QTest::newRow("answered") << S::session << "answer" << QString() << "Essay";
    QTest::newRow("closed") << S::session << "close"
                            << "Cancelled"
                            << "Write";
    QTest::newRow("left for 120 s") << S::session_paused << "timeout"
                                    << "Cancelled"
                                    << "Write";
    // Asked first, as the prompt does not know the state; the engine refuses the answer.
    QTest::newRow("answered while idle") << S::idle << "answer"
                                         << "Transition" << QString();
    // The service went first: the caller was told, and the late answer changes nothing.
    QTest::newRow("answered after the service went") << S::session << "gone"
                                                     << "Cancelled"
                                                     << "Write";
}

// Sends the call, waits for the prompt, ends it in the way the row says, then checks the reply and
// what became of the session.
void TestSessionChangeIntents::intentionPrompt()
{
    QFETCH(SessionState, state);
    QFETCH(QString, ending);
    QFETCH(QString, errorKind);
    QFETCH(QString, mainTask);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.reach(state);
    const QString categoryBefore = f.machine.projects->activeProject().id;
    // Worked out now because the "gone" row destroys the service before the reply is compared.
    const QString expectedError = f.service->errorName(errorKind);

    // Sent without blocking: the caller gets its reply only after the prompt has ended, and the
    // test itself has to end it.
    QDBusPendingCall pending = f.client.asyncCall(
        QDBusMessage::createMethodCall(f.names.serviceName, f.names.objectPath, f.names.interfaceName,
                                       QStringLiteral("UpdateCurrentIntention")));
    QTRY_VERIFY(f.prompt.isOpen());
    QCOMPARE(f.prompt.asked.size(), 1);
    const QString current = f.machine.m().mainTask();
    // The prompt receives the question with the current intention inside it, and the current
    // intention again as a value of its own.
    QCOMPARE(f.prompt.asked.first().first,
             dialog(QStringLiteral("$whats_the_new_intention_current_one_is %1"), {current}));
    QCOMPARE(f.prompt.asked.first().second, current);

    if (ending == u"answer") {
        f.prompt.answer(QStringLiteral("Essay"));
    } else if (ending == u"close") {
        f.prompt.answer(std::nullopt);
    } else if (ending == u"gone") {
        // The order matters: the service goes first, then the answer arrives late, and then the
        // time limit passes. Neither of the last two may reach the destroyed service or change the
        // session.
        f.service.reset();
        f.prompt.answer(QStringLiteral("Essay"));
        f.machine.app.scheduler.advance(UpdateCurrentIntentionAppIntent::answerTimeout);
    } else {
        // A second short of the limit the prompt is still waiting.
        f.machine.app.scheduler.advance(UpdateCurrentIntentionAppIntent::answerTimeout -
                                        std::chrono::seconds(1));
        // Virtual time doesn't move messages on the bus, so a real pause is needed for a reply
        // sent too early to arrive and be noticed.
        QTest::qWait(20);
        QVERIFY(f.prompt.isOpen());
        QVERIFY(!pending.isFinished());
        // The last second completes the limit, and the prompt must close without anyone touching
        // it.
        f.machine.app.scheduler.advance(std::chrono::seconds(1));
        QVERIFY(!f.prompt.isOpen());
    }
    // The reply crosses a real bus, so it is waited for in real time even though the session runs
    // on virtual time.
    QTRY_VERIFY(pending.isFinished());
    const QDBusMessage reply = pending.reply();
    if (errorKind.isEmpty()) {
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).toString(), dialog(QStringLiteral("$intention_updated")));
    } else {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), expectedError);
    }
    QCOMPARE(f.machine.m().mainTask(), mainTask);
    // This intent changes the intention only; the category must stay whatever the ending.
    QCOMPARE(f.machine.projects->activeProject().id, categoryBefore);
    QVERIFY(f.instr.events.isEmpty());
}

// Calls the intent through the general PerformIntent method, which takes its name and a map of
// parameters, and fills in the very value the prompt asks for.
void TestSessionChangeIntents::filledIntentionIsIgnored()
{
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.reach(SessionState::session);
    QDBusMessage message = QDBusMessage::createMethodCall(
        f.names.serviceName, f.names.objectPath, f.names.interfaceName, QStringLiteral("PerformIntent"));
    message.setArguments({QStringLiteral("UpdateCurrentIntentionAppIntent"),
                          QVariantMap{{QStringLiteral("intention"), QStringLiteral("Filled")}}});
    QDBusPendingCall pending = f.client.asyncCall(message);
    // The prompt has to open although the intention was already supplied.
    QTRY_VERIFY(f.prompt.isOpen());
    f.prompt.answer(QStringLiteral("Asked"));
    QTRY_VERIFY(pending.isFinished());
    QCOMPARE(pending.reply().type(), QDBusMessage::ReplyMessage);
    // The typed answer counts; "Filled" here would mean the parameter had been used.
    QCOMPARE(f.machine.m().mainTask(), QStringLiteral("Asked"));
}

QTEST_MAIN(TestSessionChangeIntents)
#include "test_sessionchangeintents.moc"
