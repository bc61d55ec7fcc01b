// The intents interface over a private bus, answered by the real machine, timer service and store on
// virtual time; usage events recorded.
#include "app/automation/IntentsFixture.h"

#include "app/engine/services/SessionTimerService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/session/TaskNormalizer.h"
#include "app/store/AppGroup.h"
#include "app/sync/types/KairuSyncable.h"
#include "app/todo/types/TodoProvidable.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using kairu::test::IntentsFixture;

namespace {

// An exchange with the server that ends when the test finishes its promise.
class HeldSync final : public KairuSyncable
{
public:
    // A QFuture shares its state with the promise it came from, so the copy held here finishes
    // when the test finishes that promise.
    explicit HeldSync(QFuture<void> exchange) : m_exchange(std::move(exchange)) {}
    QFuture<void> syncWithServer() override
    {
        // The count tells a test that the service has reached the exchange, which is the moment
        // from which a reply must be held back.
        ++syncCount;
        return m_exchange;
    }
    int syncCount = 0;

private:
    QFuture<void> m_exchange;
};

// Builds the properties expected on a usage event. The source is inserted last, so it replaces a
// "source" the caller may have passed.
QVariantMap fromAppShortcut(QVariantMap properties = {})
{
    properties.insert(QStringLiteral("source"), QStringLiteral("AppShortcut"));
    return properties;
}

// Takes the refusal text from the timer service's own error for that state, so the tests follow
// its wording instead of repeating it.
QString refusedIn(SessionState state)
{
    return SessionTimerService::invalidActionError(state).errorDescription();
}

// Renders a key through LocalizedKey, so the expectations name keys and arguments rather than
// finished sentences.
QString dialog(const QString& key, const QStringList& arguments = {})
{
    return LocalizedKey{key, arguments}.text();
}

} // namespace

// The data functions build their rows before a fixture exists, so they hold only plain values.
// Each test that talks to the service then creates its own IntentsFixture on the shared bus, which
// keeps machine state and recorded events from leaking between rows.
class TestIntentsService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void commandInEveryState_data();
    void commandInEveryState();
    void startSessionParameters_data();
    void startSessionParameters();
    void wrongArgumentsRunNothing_data();
    void wrongArgumentsRunNothing();
    void twoStartsAtOnce();
    void oneTransitionPerCall_data();
    void oneTransitionPerCall();
    void recentSession_data();
    void recentSession();
    void contextualAction_data();
    void contextualAction();
    void categoriesOverTheBus_data();
    void categoriesOverTheBus();
    void nameHeldElsewhereServesNothing();
    void adaptorMatchesTheBuildsNames();

private:
    test::PrivateBus m_bus;
};

// Runs before all the tests. A skip or a failure here keeps the others from running, so none of
// them has to check for a missing bus itself.
void TestIntentsService::initTestCase()
{
    if (!test::PrivateBus::available())
        QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
    QVERIFY2(m_bus.start(), "dbus-daemon did not start");
}

// Crosses six commands with eight states, which gives 48 rows. A state missing from a command's
// accepted list becomes a row that expects a refusal, so a new state or command has to be sorted
// into these lists to be tested rightly.
void TestIntentsService::commandInEveryState_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("expectedDialog");
    QTest::addColumn<int>("event");
    QTest::addColumn<QVariantMap>("properties");

    using S = SessionState;
    using E = UsageInstrumentation::EventName;
    const QList<S> states{S::idle,        S::breathe,         S::session, S::session_paused,
                          S::session_end, S::session_reflect, S::rest,    S::rest_end};
    // One command with the states that accept it and the event an accepted call records. The event
    // goes unchecked in refused rows, where no event may appear at all.
    struct Command
    {
        const char* method;
        QList<S> acceptedIn;
        E event;
    };
    // What the engine accepts; the breathing screen ignores a stop and a start, and a finished focus a pause,
    // so those are refused too.
    const QList<Command> commands{
        {"TogglePauseSession", {S::session, S::session_paused}, E::PauseSession},
        {"StopWorking",
         {S::session, S::session_paused, S::session_end, S::rest, S::rest_end},
         E::StopWorking},
        {"AbandonSession",
         {S::breathe, S::session, S::session_paused, S::session_end, S::rest, S::rest_end},
         E::AbandonSession},
        {"TakeABreak", {S::idle, S::session, S::session_paused, S::session_end}, E::TakeABreak},
        {"StartSession", {S::idle, S::rest, S::rest_end}, E::StartSession},
        {"StartRecentSession", {S::idle, S::rest, S::rest_end}, E::StartSession},
    };
    for (const Command& command : commands) {
        for (const S state : states) {
            const bool accepted = command.acceptedIn.contains(state);
            QString expected;
            QVariantMap properties = fromAppShortcut();
            const QString method = QLatin1String(command.method);
            if (method == u"TogglePauseSession") {
                // The text follows the state before the call: toggling a running session pauses
                // it, toggling a paused one resumes it. In the other states this text is computed
                // too, but the refusal replaces it when the row is added.
                expected = dialog(state == S::session ? QStringLiteral("$session_paused")
                                                      : QStringLiteral("$session_resumed"));
                // True when the call pauses and false when it resumes, so the one PauseSession
                // event covers both directions.
                properties.insert(QStringLiteral("enabled"), state == S::session);
            } else if (method == u"StopWorking") {
                expected = dialog(QStringLiteral("$session_ended"));
            } else if (method == u"AbandonSession") {
                expected = dialog(QStringLiteral("$session_abandoned"));
            } else if (method == u"TakeABreak") {
                expected = dialog(QStringLiteral("$break_started"));
            } else {
                // Nothing stored and nothing filled in: the engine's own intention and category, or nothing.
                // Nothing filled in names nothing; nothing stored names what the engine holds at the call.
                expected = method == u"StartSession" ? dialog(QStringLiteral("$started %1"), {QString()})
                                                     : QStringLiteral("engine");
            }
            // One column carries either the dialog or the refusal text, depending on accepted.
            // StopWorking in idle, for example, is not in its list, so its row expects the error
            // text for idle.
            QTest::addRow("%s in %s", command.method, qPrintable(toString(state)))
                << method << state << accepted << (accepted ? expected : refusedIn(state))
                << int(command.event) << properties;
        }
    }
}

// Brings the machine to the row's state, makes one call and checks reply, event and state
// together. An accepted call records exactly one event; a refused one must leave both the events
// and the state untouched.
void TestIntentsService::commandInEveryState()
{
    QFETCH(QString, method);
    QFETCH(SessionState, state);
    QFETCH(bool, accepted);
    QFETCH(QString, expectedDialog);
    QFETCH(int, event);
    QFETCH(QVariantMap, properties);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.reach(state);
    // Confirms the starting point first, since a machine that stopped short of the state would
    // make the later checks speak about another row.
    QCOMPARE(toString(f.machine.state()), toString(state));
    // The marker "engine" stands for a name that depends on the live machine. It is resolved here,
    // before the call, because starting a session may change the task and project it is read from.
    if (expectedDialog == u"engine")
        expectedDialog =
            dialog(QStringLiteral("$started %1"),
                   {TaskNormalizer::normalizeTaskNameAndProjectName(
                       f.machine.m().mainTask(), std::nullopt, f.machine.projects->activeProject().title)});

    // StartSession takes a dictionary even when nothing is filled in. Without it the signature
    // would not match and the bus layer would refuse the call before the service saw it.
    const QDBusMessage reply =
        f.call(method, method == u"StartSession" ? QVariantList{QVariantMap()} : QVariantList{});
    f.settle();
    if (accepted) {
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).toString(), expectedDialog);
        QCOMPARE(f.instr.events.size(), 1);
        QCOMPARE(toString(f.instr.events.first().first), toString(UsageInstrumentation::EventName(event)));
        QCOMPARE(f.instr.events.first().second, properties);
        QVERIFY(f.machine.state() != state || method == u"StartSession");
    } else {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), f.service->errorName(QStringLiteral("Transition")));
        QCOMPARE(reply.errorMessage(), expectedDialog);
        QVERIFY(f.instr.events.isEmpty());
        QCOMPARE(toString(f.machine.state()), toString(state));
    }
}

// The name column is what the dialog says and mainTask is what the engine keeps; the two differ
// whenever a category or a placeholder joins the name. An empty category column means the active
// project is not checked.
void TestIntentsService::startSessionParameters_data()
{
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mainTask");
    QTest::addColumn<QString>("category");
    QTest::addColumn<double>("totalSecond");

    const QString work = QStringLiteral("W");
    // 25 minutes make 1500 seconds, the length expected wherever a row gives no duration.
    const double configured = 25 * 60;
    QTest::newRow("nothing filled in") << QVariantMap{} << QString() << QString() << QString() << configured;
    QTest::newRow("untrimmed intention") << QVariantMap{{"intention", "  Write report  "}} << "Write report"
                                         << "Write report" << QString() << configured;
    // An intention that is present but empty is named by a dash, while an absent one is named by
    // nothing, as in the first row.
    QTest::newRow("empty intention") << QVariantMap{{"intention", ""}} << "\u2014" << QString() << QString()
                                     << configured;
    QTest::newRow("intention and category")
        << QVariantMap{{"intention", "Write"}, {"category", work}} << "Work: Write"
        << "Write" << work << configured;
    QTest::newRow("category alone") << QVariantMap{{"category", work}} << "Work" << QString() << work
                                    << configured;
    // The spaces are trimmed away but the intention still counts as given, so the prefix "Work: "
    // stays with nothing behind it. With the category alone the name is "Work", without a colon.
    QTest::newRow("spaces with category") << QVariantMap{{"intention", "   "}, {"category", work}}
                                          << "Work: " << QString() << work << configured;
    QTest::newRow("unknown category names the active one")
        << QVariantMap{{"intention", "Write"}, {"category", "gone"}} << "General: Write"
        << "Write"
        << "gone" << configured;
    QTest::newRow("25 minutes") << QVariantMap{{"durationMinute", 25}} << QString() << QString() << QString()
                                << 1500.0;
    // 10'080 minutes are 7 * 24 * 60, the longest duration accepted, and give 604'800 seconds. One
    // minute more is refused in wrongArgumentsRunNothing. The value is sent as a 64-bit integer to
    // show that the width of the integer does not matter.
    QTest::newRow("a week as a 64-bit integer") << QVariantMap{{"durationMinute", qlonglong(10'080)}}
                                                << QString() << QString() << QString() << 604'800.0;
}

void TestIntentsService::startSessionParameters()
{
    QFETCH(QVariantMap, parameters);
    QFETCH(QString, name);
    QFETCH(QString, mainTask);
    QFETCH(QString, category);
    QFETCH(double, totalSecond);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());

    const QDBusMessage reply = f.call(QStringLiteral("StartSession"), {parameters});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.arguments().value(0).toString(), dialog(QStringLiteral("$started %1"), {name}));
    f.settle();
    // Breathing is not skipped.
    QCOMPARE(toString(f.machine.state()), toString(SessionState::breathe));
    // The engine trims what it shows; the dialog above named what was asked.
    QCOMPARE(f.machine.m().mainTask(), mainTask);
    // The unknown id "gone" is not kept: the active project must then be the one with an empty id.
    // Other ids must come back unchanged.
    if (!category.isEmpty())
        QCOMPARE(f.machine.projects->activeProject().id, category == u"gone" ? QString() : category);
    QCOMPARE(f.machine.countdown->totalSecond(), totalSecond);
}

// The errorName column holds either a short kind, which the service expands to its full name, or a
// complete bus error name. The test tells them apart by the dot.
void TestIntentsService::wrongArgumentsRunNothing_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("errorName");

    const QString invalid = QStringLiteral("InvalidArgument");
    QTest::newRow("intention as a number")
        << "StartSession" << QVariantList{QVariantMap{{"intention", 3}}} << invalid;
    QTest::newRow("category as a list")
        << "StartSession" << QVariantList{QVariantMap{{"category", QStringList{"W"}}}} << invalid;
    // Types are not converted. "25" as text and 25.0 as a double both hold a whole number, yet
    // each is refused because only integers count as a duration.
    QTest::newRow("duration as text")
        << "StartSession" << QVariantList{QVariantMap{{"durationMinute", "25"}}} << invalid;
    QTest::newRow("duration as a double")
        << "StartSession" << QVariantList{QVariantMap{{"durationMinute", 25.0}}} << invalid;
    QTest::newRow("zero minutes") << "StartSession" << QVariantList{QVariantMap{{"durationMinute", 0}}}
                                  << invalid;
    QTest::newRow("negative minutes")
        << "StartSession" << QVariantList{QVariantMap{{"durationMinute", -5}}} << invalid;
    // One minute past the longest accepted duration of 10'080, so this row and the week in
    // startSessionParameters pin the limit from both sides.
    QTest::newRow("over a week") << "StartSession" << QVariantList{QVariantMap{{"durationMinute", 10'081}}}
                                 << invalid;
    // 2^62 minutes still fit a signed 64-bit integer, but 60 times as many seconds do not. The
    // range has to be checked before the multiplication, or the overflow could land on a length
    // that looks valid.
    QTest::newRow("seconds past 64 bits")
        << "StartSession" << QVariantList{QVariantMap{{"durationMinute", qlonglong(1) << 62}}} << invalid;
    // This is 2^64 - 1, which would read as -1 once forced into a signed 64-bit integer. It must
    // be refused as well.
    QTest::newRow("unsigned past the signed range")
        << "StartSession" << QVariantList{QVariantMap{{"durationMinute", qulonglong(-1)}}} << invalid;
    // A key the service does not know is an error rather than something to ignore, so a misspelt
    // parameter cannot start a session without it.
    QTest::newRow("unknown key") << "StartSession" << QVariantList{QVariantMap{{"title", "Write"}}}
                                 << invalid;
    QTest::newRow("unknown intent") << "PerformIntent"
                                    << QVariantList{QStringLiteral("LaunchRocketAppIntent"), QVariantMap()}
                                    << invalid;
    // The intent itself is known but takes no parameters, so a filled dictionary is refused
    // instead of being dropped while the session stops anyway.
    QTest::newRow("parameters for an intent without")
        << "PerformIntent"
        << QVariantList{QStringLiteral("StopWorkingAppIntent"), QVariantMap{{"skipReflection", true}}}
        << invalid;
    // The bus refuses a call of the wrong signature before the service sees it.
    QTest::newRow("a text instead of the dictionary")
        << "StartSession" << QVariantList{QStringLiteral("Write")}
        << "org.freedesktop.DBus.Error.UnknownMethod";
}

void TestIntentsService::wrongArgumentsRunNothing()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, errorName);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());

    const QDBusMessage reply = f.call(method, arguments);
    f.settle();
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    // "InvalidArgument" has no dot and is expanded by the service;
    // "org.freedesktop.DBus.Error.UnknownMethod" has dots and is compared as it stands.
    QCOMPARE(reply.errorName(), errorName.contains(u'.') ? errorName : f.service->errorName(errorName));
    QVERIFY(!reply.errorMessage().isEmpty());
    QCOMPARE(toString(f.machine.state()), toString(SessionState::idle));
    QVERIFY(f.instr.events.isEmpty());
}

// Sends two starts before either is answered. The first to run moves the machine from idle to
// breathe, where a start is refused, so the second must fail with the transition error and record
// no event.
void TestIntentsService::twoStartsAtOnce()
{
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    QDBusMessage start = QDBusMessage::createMethodCall(
        f.names.serviceName, f.names.objectPath, f.names.interfaceName, QStringLiteral("StartSession"));
    start.setArguments({QVariantMap{{QStringLiteral("intention"), QStringLiteral("Write")}}});
    // asyncCall returns without waiting for the reply, which is what lets the second call go out
    // while the first is still open.
    QDBusPendingCall first = f.client.asyncCall(start);
    QDBusPendingCall second = f.client.asyncCall(start);
    QTRY_VERIFY(first.isFinished() && second.isFinished());
    f.settle();

    // Adds the two error flags, so a sum of 1 means exactly one refusal. Which of the calls loses
    // is left open.
    QCOMPARE(int(first.isError()) + int(second.isError()), 1);
    const QDBusError refused = first.isError() ? first.error() : second.error();
    QCOMPARE(refused.name(), f.service->errorName(QStringLiteral("Transition")));
    QCOMPARE(f.instr.events.size(), 1);
    QCOMPARE(toString(f.machine.state()), toString(SessionState::breathe));
}

// A call changes the timer's state once: every change runs the state's side effects (notifications, hooks,
// the overrun reminder), so a repeated one would run them twice.
void TestIntentsService::oneTransitionPerCall_data()
{
    using S = SessionState;
    QTest::addColumn<QString>("method");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<SessionState>("expectedState");
    QTest::addColumn<int>("transitions");
    // The last column counts state changes during the call, not the difference between the two
    // states.
    QTest::newRow("pause") << u"TogglePauseSession"_qs << S::session << S::session_paused << 1;
    QTest::newRow("resume") << u"TogglePauseSession"_qs << S::session_paused << S::session << 1;
    QTest::newRow("+5 on a paused focus")
        << u"IncrementTimerByFive"_qs << S::session_paused << S::session << 1;
    QTest::newRow("+5 on an ended focus") << u"IncrementTimerByFive"_qs << S::session_end << S::session << 1;
    // Its end stays behind us: the focus stays ended rather than ending a second time.
    QTest::newRow("-5 on an ended focus")
        << u"DecrementTimerByFive"_qs << S::session_end << S::session_end << 0;
    // The state stays a break and still one change is expected: moving the end of a break
    // announces the same state again.
    QTest::newRow("+5 on a break") << u"IncrementTimerByFive"_qs << S::rest << S::rest << 1;
}

void TestIntentsService::oneTransitionPerCall()
{
    QFETCH(QString, method);
    QFETCH(SessionState, state);
    QFETCH(SessionState, expectedState);
    QFETCH(int, transitions);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.reach(state);
    // Reaching the starting state leaves its own entries in the log. They are cleared, and the spy
    // is attached only now, so that both count the call alone.
    f.machine.log.clear();
    QSignalSpy changes(&f.machine.m(), &SessionMachineObservable::stateChanged);

    const QDBusMessage reply = f.call(method);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(toString(f.machine.state()), toString(expectedState));
    QCOMPARE(changes.size(), transitions);
    // Counts the log entries that contain "menubar:items". Together with the signal count this
    // shows that the side effects ran as often as the state changed.
    QCOMPARE(f.machine.log.side.filter(u"menubar:items"_qs).size(), transitions);
}

// The three flags choose which sessions are stored before the call. The reached state tells
// whether breathing came first: with a stored intention it does, with none the machine goes
// straight to the session.
void TestIntentsService::recentSession_data()
{
    QTest::addColumn<bool>("storeFocus");
    QTest::addColumn<bool>("storeBreakAfter");
    QTest::addColumn<bool>("storeFutureEnd");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mainTask");
    QTest::addColumn<SessionState>("reached");

    QTest::newRow("a break after the focus is skipped") << true << true << false << "Work: Essay"
                                                        << "Essay" << SessionState::breathe;
    QTest::newRow("an end in the future is not the recent one") << true << false << true << "Work: Essay"
                                                                << "Essay" << SessionState::breathe;
    // The engine's empty intention and its category; breathing is skipped.
    QTest::newRow("nothing stored") << false << false << false << "General" << QString()
                                    << SessionState::session;
}

void TestIntentsService::recentSession()
{
    QFETCH(bool, storeFocus);
    QFETCH(bool, storeBreakAfter);
    QFETCH(bool, storeFutureEnd);
    QFETCH(QString, name);
    QFETCH(QString, mainTask);
    QFETCH(SessionState, reached);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    // The last two numbers are the start and end counted back from now, so this focus began 60
    // back and ended 35 back. It is stored after the service started, so the service has to look
    // it up at the call.
    if (storeFocus)
        f.store(QStringLiteral("Essay"), QStringLiteral("W"), SessionTaskType::fullFocus, 60, 35);
    // Starts at 34 and ends at 29 back, which makes it newer than the focus. Taking the newest
    // entry without regard to its type would name the break.
    if (storeBreakAfter)
        f.store(QStringLiteral("Break"), QString(), SessionTaskType::rest, 34, 29);
    // The negative end lies 15 ahead of now, so this focus began before the call but has not
    // ended. It is newer than "Essay" and must still be passed over.
    if (storeFutureEnd)
        f.store(QStringLiteral("Later"), QString(), SessionTaskType::fullFocus, 10, -15);

    const QDBusMessage reply = f.call(QStringLiteral("StartRecentSession"));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(reply.arguments().value(0).toString(), dialog(QStringLiteral("$started %1"), {name}));
    f.settle();
    QCOMPARE(toString(f.machine.state()), toString(reached));
    QCOMPARE(f.machine.m().mainTask(), mainTask);
    QCOMPARE(f.instr.events.size(), 1);
    QCOMPARE(toString(f.instr.events.first().first), toString(UsageInstrumentation::EventName::StartSession));
    QCOMPARE(f.instr.events.first().second, fromAppShortcut());
}

// One method does different work depending on the state, so each row names the state it leads to
// and the event that tells which command ran.
void TestIntentsService::contextualAction_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<SessionState>("reached");
    QTest::addColumn<int>("event");

    using S = SessionState;
    using E = UsageInstrumentation::EventName;
    // Nothing is stored in this test, so the recent session has an empty intention, breathing is
    // skipped and the machine lands in session rather than breathe.
    QTest::newRow("idle starts the recent session") << S::idle << S::session << int(E::StartSession);
    QTest::newRow("paused resumes") << S::session_paused << S::session << int(E::PauseSession);
    // Reflection is not skipped, so the break waits behind it.
    QTest::newRow("running takes a break") << S::session << S::session_reflect << int(E::TakeABreak);
    QTest::newRow("ended takes a break") << S::session_end << S::session_reflect << int(E::TakeABreak);
    QTest::newRow("break starts the recent session") << S::rest << S::session << int(E::StartSession);
    QTest::newRow("break ended starts the recent session")
        << S::rest_end << S::session << int(E::StartSession);
}

// The action must wait for the exchange with the server before it acts. The test holds that
// exchange open, checks that neither a reply nor an event appears, then finishes it and checks the
// result.
void TestIntentsService::contextualAction()
{
    QFETCH(SessionState, state);
    QFETCH(SessionState, reached);
    QFETCH(int, event);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    f.machine.reach(state);
    // The widgets' snapshot as the running-state manager writes it; none at all while idle.
    using R = RunningSessionModelState;
    // Translates the machine's state into the snapshot's own enum. States without a counterpart
    // fall through to idle, for which nothing is saved below.
    const R snapshot = state == SessionState::session_paused ? R::pause
                       : state == SessionState::session      ? R::session
                       : state == SessionState::session_end  ? R::session_end
                       : state == SessionState::rest         ? R::rest
                       : state == SessionState::rest_end     ? R::rest_end
                                                             : R::idle;
    // The snapshot is stamped with the machine's virtual clock rather than the system's, so that
    // it agrees with the session it describes.
    if (snapshot != R::idle)
        QVERIFY(
            f.running->save(RunningSessionModel::emptyWithDefaultState(snapshot, f.machine.app.clock.now()))
                .has_value());
    // The exchange ends only when the test says, as one that cannot reach the server ends late.
    QPromise<void> exchange;
    // The started service holds the bus name, and a plain assignment would build the replacement
    // while the old one still lived. Resetting first lets the old one go before its successor
    // claims the name.
    f.service.reset();
    HeldSync held(exchange.future());
    // The factory hands out the fixture's services with the held exchange in place of the usual
    // one, under the same names, so the client calls it unchanged.
    f.service = std::make_unique<IntentsService>([&] { return f.services(held); },
                                                 m_bus.connect(QStringLiteral("app")), f.names);
    QVERIFY(f.service->start());
    exchange.start();

    QDBusMessage message = QDBusMessage::createMethodCall(
        f.names.serviceName, f.names.objectPath, f.names.interfaceName, QStringLiteral("ContextualAction"));
    QDBusPendingCall pending = f.client.asyncCall(message);
    // Waits until the service has asked for the exchange. Checking for a missing reply any earlier
    // would prove nothing, since the call might not have arrived yet.
    QTRY_COMPARE(held.syncCount, 1);
    // Gives a reply sent too early the time to come in, so that the next two checks can catch it.
    QTest::qWait(20);
    QVERIFY(!pending.isFinished());
    QVERIFY(f.instr.events.isEmpty());
    exchange.finish();
    QTRY_VERIFY(pending.isFinished());
    const QDBusMessage reply = pending.reply();
    f.settle();
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // This action answers with an empty text, unlike the commands that return a dialog.
    QCOMPARE(reply.arguments().value(0).toString(), QString());
    QCOMPARE(toString(f.machine.state()), toString(reached));
    QCOMPARE(f.instr.events.size(), 1);
    QCOMPARE(toString(f.instr.events.first().first), toString(UsageInstrumentation::EventName(event)));
    // Only the source is compared, because the event for resuming also carries "enabled" while the
    // others do not.
    QCOMPARE(f.instr.events.first().second.value(QStringLiteral("source")).toString(),
             QStringLiteral("AppShortcut"));
}

// The rows rely on the three projects the test saves: Work and Admin are active, Reading is
// archived. Found entities are written as "id:title" so that a failure reads easily.
void TestIntentsService::categoriesOverTheBus_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QStringList>("expected"); // "id:title", or the error's kind

    // QVariant has no constructor for this list type, so it is wrapped with fromValue, which keeps
    // the type for sending it over the bus.
    const auto triples = [](const QList<ComparatorTriple>& list) { return QVariant::fromValue(list); };
    // An id that matches nothing is not left out: it comes back in its place as the entry with an
    // empty id, titled General.
    QTest::newRow("by ids, one unknown") << "CategoryEntities" << QVariantList{QStringList{"W", "nobody"}}
                                         << QStringList{"W:Work", ":General"};
    // Reading is archived and therefore missing, though its place lies between the other two.
    QTest::newRow("suggested") << "SuggestedCategories" << QVariantList{} << QStringList{"W:Work", "A:Admin"};
    // The search ignores case, as "WORK" finds "Work".
    QTest::newRow("typed search") << "SearchCategories" << QVariantList{QStringLiteral("WORK")}
                                  << QStringList{"W:Work"};
    // Work matches the first condition, whose lower-case "w" finds its capital, and Admin matches
    // the second. Both pass under "or", and the limit of 1 leaves Work.
    QTest::newRow("find with or and a limit")
        << "FindCategories"
        << QVariantList{triples({{"title", "contains", "w"}, {"title", "equalTo", "Admin"}}),
                        QStringLiteral("or"), QStringList{"title"}, 1}
        << QStringList{"W:Work"};
    // The mode is checked even though the list of conditions is empty and there is nothing to
    // combine.
    QTest::newRow("find with an unknown mode")
        << "FindCategories" << QVariantList{triples({}), QStringLiteral("xor"), QStringList{}, 0}
        << QStringList{"InvalidArgument"};
    // An entity has an id, but it cannot be used as a filter here, so the call is refused rather
    // than answered with an empty list.
    QTest::newRow("find by another property")
        << "FindCategories"
        << QVariantList{triples({{"id", "equalTo", "W"}}), QStringLiteral("and"), QStringList{}, 0}
        << QStringList{"InvalidArgument"};
}

void TestIntentsService::categoriesOverTheBus()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QStringList, expected);
    IntentsFixture f(m_bus);
    QVERIFY(f.service->start());
    QVERIFY(AppGroup::projectsRepository()
                ->save({Project{"W", "Work", 1.0, ProjectStatus::active, ColorHash::two},
                        Project{"R", "Reading", 2.0, ProjectStatus::archived, ColorHash::two},
                        Project{"A", "Admin", 3.0, ProjectStatus::active, ColorHash::two}})
                .has_value());

    const QDBusMessage reply = f.call(method, arguments);
    // An error reply is compared with the first expected entry as its kind. A row that expects
    // entities fails here too, as "W:Work" is no error the service reports.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        QCOMPARE(reply.errorName(), f.service->errorName(expected.value(0)));
        return;
    }
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QStringList found;
    // A list of a custom type arrives as a raw QDBusArgument and has to be unpacked by qdbus_cast
    // before it can be walked.
    for (const ProjectEntity& entity :
         qdbus_cast<QList<ProjectEntity>>(reply.arguments().value(0).value<QDBusArgument>()))
        found.append(entity.id + u':' + entity.title);
    QCOMPARE(found, expected);
}

// Another connection takes the name first, so start() must report failure and leave nothing behind
// that could still answer a call.
void TestIntentsService::nameHeldElsewhereServesNothing()
{
    IntentsFixture f(m_bus);
    QDBusConnection other = m_bus.connect(QStringLiteral("other"));
    QVERIFY(other.registerService(f.names.serviceName));
    // Has to be set before start(), which prints the warning. Qt Test also fails the test when an
    // announced message never comes, so this line checks the warning as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("held by another process")));
    QVERIFY(!f.service->start());
    // The name is given back before the call. A service that had queued for it would own it now
    // and answer, so the error below shows that the failed start left no claim.
    QVERIFY(other.unregisterService(f.names.serviceName));

    const QDBusMessage reply = f.call(QStringLiteral("StopWorking"));
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
}

// The adaptor's interface name and the one derived from the bundle must agree, because callers
// address the interface by the derived name. No bus traffic is needed for this.
void TestIntentsService::adaptorMatchesTheBuildsNames()
{
    QCOMPARE(IntentsService::adaptorInterface(), IntentsBusNames::ofRunningBundle().interfaceName);
}

// Unlike the guiless variant, this main creates a GUI application object when the test is built
// with Qt Gui.
QTEST_MAIN(TestIntentsService)
#include "test_intentsservice.moc"
