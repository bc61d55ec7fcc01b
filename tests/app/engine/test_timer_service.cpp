/*
 * Drives the timer command service against a recording session machine, with clock and scheduler
 * under the test's control. A test puts the machine into a state, issues a command and looks at
 * what arrived: a command the state allows becomes one event, another gives an error naming the
 * state and sends nothing. Starts go through the scheduler and reach the machine 200 ms later, so
 * time has to be advanced before looking for them. Bringing the window forward is watched
 * separately, since it may happen before the event, after it or without one.
 */
#include "FakeSessionMachine.h"

#include "app/engine/services/SessionTimerService.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/settings/appstate/AppStateable.h"
#include "app/settings/profile/MockSettingContainer.h"
#include "app/shell/types/WindowManagable.h"
#include "app/store/MockMainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/todo/types/TodoProvidable.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <thread>

using namespace kairu;
using kairu::test::FakeSessionMachine;

namespace {

using S = SessionState;

// Reflection is off unless a test turns it on, so by default stopping or starting a break leaves
// the window alone.
struct FakeAppState final : AppStateable
{
    bool showReflectionOnTaskEnd() const override { return reflection; }
    bool reflection = false;
};

// Counts activations; `onActivate` lets a test see what the machine had received by then.
struct RecordingWindowManager final : WindowManagable
{
    void setWindowLevelToFloat() override {}
    void setWindowLevelToNormal() override {}
    void activateWindow() override
    {
        ++activations;
        // Calling an empty std::function throws, and tests that only count activations set no
        // callback.
        if (onActivate)
            onActivate();
    }
    void miniaturizeWindow() override {}
    void toggleWindowVisibility() override {}
    void setWindowTitle(const QString&) override {}

    int activations = 0;
    std::function<void()> onActivate;
};

Project category(const QString& id, const QString& title)
{
    return Project{id, title, std::nullopt, ProjectStatus::active, ColorHash::two};
}

TodoStruct todo(const QString& title)
{
    TodoStruct t;
    t.id = QStringLiteral("todo-1");
    t.title = title;
    t.project = category(QStringLiteral("p-todo"), QStringLiteral("Todo category"));
    return t;
}

// A command service over a recording machine and fakes, on virtual time.
struct Fixture
{
    // Wires the service to the fakes. The members not touched here have already been built by
    // their initialisers, in the order of declaration, so the service can be created last from all
    // of them.
    Fixture()
    {
        // The settings file lies in this fixture's own temporary directory, so nothing saved by
        // one test is seen by the next. Writing and Reading are the two categories that a name can
        // be matched with.
        projectService = generateMockProjectService(
            scheduler, std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json"))),
            {category(QStringLiteral("p-writing"), QStringLiteral("Writing")),
             category(QStringLiteral("p-reading"), QStringLiteral("Reading"))});
        // Turns breathing on, which is what makes a start bring the window forward; a test that
        // wants the window left alone sets the value to 0.
        settings->setMockValue<qint64>(1, &UserSettingOptional::totalBreath);
        // The service takes a shared pointer but the fixture owns the project service, so the
        // pointer gets a deleter that does nothing; a normal one would delete the object a second
        // time. It is valid only as long as projectService lives, which the order of the members
        // ensures.
        service = std::make_unique<SessionTimerService>(
            machine, std::shared_ptr<ProjectServicable>(projectService.get(), [](ProjectServicable*) {}),
            repository, todoList, featureFlags, settings, appState, windowManager, scheduler);
    }

    // Lets the delayed start arrive.
    void settle() { scheduler.advance(std::chrono::seconds(1)); }

    // Order matters from here to the end of the struct. The scheduler is built on the clock and
    // the machine on both, so they are declared in that order. Destruction runs the other way,
    // taking the service down first while the objects handed to it still exist, and removing the
    // directory last.
    QTemporaryDir dir;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::shared_ptr<FakeSessionMachine> machine = std::make_shared<FakeSessionMachine>(clock, scheduler);
    std::unique_ptr<ProjectService> projectService;
    std::shared_ptr<MockMainActorSessionTaskCoreDataRepository> repository =
        std::make_shared<MockMainActorSessionTaskCoreDataRepository>(clock);
    std::shared_ptr<MockTodoList> todoList = std::make_shared<MockTodoList>();
    std::shared_ptr<MockFeatureFlagManager> featureFlags = std::make_shared<MockFeatureFlagManager>();
    std::shared_ptr<MockSettingContainer> settings = std::make_shared<MockSettingContainer>();
    std::shared_ptr<FakeAppState> appState = std::make_shared<FakeAppState>();
    std::shared_ptr<RecordingWindowManager> windowManager = std::make_shared<RecordingWindowManager>();
    std::unique_ptr<SessionTimerService> service;
};

// The states in which each command goes through, written out by hand. The validity rule also lets
// `startSession` and `startPreviousSession` through in "breathe", `stopWorking` in "breathe" and
// `togglePause` in "session_end", but the machine does nothing for those, so the service refuses them.
const QHash<QString, QList<S>>& acceptedIn()
{
    // One static table returned by reference, which lets a caller pair cbegin() from one call with
    // cend() from another. The onboarding states and session_reflect appear in no row, so there
    // every command is refused.
    static const QHash<QString, QList<S>> table{
        {QStringLiteral("startSession"), {S::idle, S::rest, S::rest_end}},
        {QStringLiteral("startPreviousSession"), {S::idle, S::rest, S::rest_end}},
        {QStringLiteral("stopWorking"),
         {S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {QStringLiteral("abandonSession"),
         {S::breathe, S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {QStringLiteral("incrementBy5"),
         {S::idle, S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {QStringLiteral("decrementBy5"),
         {S::idle, S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {QStringLiteral("repeatSession"), {S::session_end}},
        {QStringLiteral("updateActiveSession"),
         {S::session, S::session_paused, S::session_end, S::rest, S::rest_end}},
        {QStringLiteral("skipBreathe"), {S::breathe}},
        {QStringLiteral("startBreak"), {S::idle, S::session, S::session_paused, S::session_end}},
        {QStringLiteral("togglePause"), {S::session, S::session_paused}},
    };
    return table;
}

// Used both for the call and for the expected event, so a field lost or changed on the way makes
// the two unequal.
const UpdateActiveSessionParams updatePayload{QStringLiteral("Edit"), std::nullopt, QStringLiteral("notes")};
const TakeRestParams breakPayload{QStringLiteral("Walk"), 300, true};

// Turns a command name from a data row into the call, so one test body can cover the whole table.
// The name has to be spelled as in acceptedIn; any other ends the program through qFatal, which
// doesn't return, so no value is needed after it.
SessionCommandResult run(SessionTimerServicable& service, const QString& command)
{
    if (command == "startSession")
        return service.startSession(StartSessionParams{});
    if (command == "startPreviousSession")
        return service.startPreviousSession();
    // A bare stopWorking() sends false, so passing true here shows whether the argument gets
    // through.
    if (command == "stopWorking")
        return service.stopWorking(StopWorkingParams{true});
    if (command == "abandonSession")
        return service.abandonSession();
    if (command == "incrementBy5")
        return service.incrementBy5();
    if (command == "decrementBy5")
        return service.decrementBy5();
    if (command == "repeatSession")
        return service.repeatSession();
    if (command == "updateActiveSession")
        return service.updateActiveSession(updatePayload);
    if (command == "skipBreathe")
        return service.skipBreathe();
    if (command == "startBreak")
        return service.startBreak(breakPayload);
    if (command == "togglePause")
        return service.togglePause();
    qFatal("unknown command");
}

// What the machine receives for an accepted command.
SessionEvent expectedEvent(const QString& command)
{
    using E = SessionEventKind;
    // Both starts lead to the same event: the fixture has no recorded session to repeat, and empty
    // start parameters resolve to default focus parameters.
    if (command == "startSession" || command == "startPreviousSession")
        return SessionEvent::initFocus(InitFocusParams{});
    if (command == "stopWorking")
        return SessionEvent::stopWorking(StopWorkingParams{true});
    if (command == "abandonSession")
        return SessionEvent(E::abandonSession);
    if (command == "incrementBy5")
        return SessionEvent(E::incrementTimerByFive);
    if (command == "decrementBy5")
        return SessionEvent(E::decrementTimerByFive);
    if (command == "repeatSession")
        return SessionEvent(E::recordCurrentAndStartNewSession);
    if (command == "updateActiveSession")
        return SessionEvent::updateActiveSession(updatePayload);
    if (command == "skipBreathe")
        return SessionEvent(E::startFocus);
    if (command == "startBreak")
        return SessionEvent::takeRest(breakPayload);
    // togglePause falls through to here. An unknown name would too, but the test calls run with it
    // first, and that aborts.
    return SessionEvent(E::togglePauseTimer);
}

// The error message is a key ending in %1, and its description has the state's localized text in
// that place; here the two parts are simply joined.
QString refusalText(S state)
{
    return QStringLiteral("$invalid_action_current_status ") + localizedString(state);
}

// Runs the event loop while waiting, because the work behind the future is queued to this very
// thread: a blocking wait would keep it from being done.
QFuture<SessionCommandResult> waitFor(QFuture<SessionCommandResult> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return future;
}

} // namespace

class TestTimerService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandTable_data();
    void commandTable();
    void pairsTheMachineIgnoresAreRefused_data();
    void pairsTheMachineIgnoresAreRefused();
    void startArrivesAfterTheDelay_data();
    void startArrivesAfterTheDelay();
    void startResolvesTheCategory_data();
    void startResolvesTheCategory();
    void startBindsTheActiveTodo_data();
    void startBindsTheActiveTodo();
    void previousSessionReusesIntentionAndCategory();
    void previousSessionWithoutRecords();
    void refusedStartSendsNothingLater();
    void startBreakBringsTheFormForward_data();
    void startBreakBringsTheFormForward();
    void stopWorkingBringsTheFormForward_data();
    void stopWorkingBringsTheFormForward();
    void replacedWindowManagerIsUsed();
    void serviceGoneBeforeDeliveryDeliversNothing();
    void asyncTwinAnswersOnTheGuiThread();
};

void TestTimerService::commandTable_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("accepted");
    QCOMPARE(acceptedIn().size(), 11);
    // Crosses 11 commands with 11 states into 121 rows, of which the table accepts 42; the other
    // 79 must be refused. Rows are named command/state, such as togglePause/session_paused.
    for (auto it = acceptedIn().cbegin(); it != acceptedIn().cend(); ++it)
        for (S state : enumAllCases<S>())
            QTest::addRow("%s/%s", qPrintable(it.key()), qPrintable(toString(state)))
                << it.key() << state << it.value().contains(state);
}

void TestTimerService::commandTable()
{
    QFETCH(QString, command);
    QFETCH(SessionState, state);
    QFETCH(bool, accepted);
    Fixture f;
    f.machine->setState(state);

    const SessionCommandResult result = run(*f.service, command);
    // Time passes for refused commands too, so a start that was refused but still scheduled would
    // show up as an event below.
    f.settle();

    if (accepted) {
        QVERIFY(result.has_value());
        QCOMPARE(f.machine->events.size(), 1);
        QVERIFY(f.machine->events.first() == expectedEvent(command));
    } else {
        QVERIFY(!result.has_value());
        QVERIFY(result.error().kind() == SessionTransitionError::Kind::message);
        // The description has the state filled in, while the resource checked next keeps the key
        // with its open %1.
        QCOMPARE(result.error().errorDescription(), refusalText(state));
        QCOMPARE(result.error().localizedStringResource().key, "$invalid_action_current_status %1");
        QVERIFY(f.machine->events.isEmpty());
    }
}

void TestTimerService::pairsTheMachineIgnoresAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<SessionEventKind>("probe");
    QTest::newRow("start while breathing") << "startSession" << S::breathe << SessionEventKind::initFocus;
    QTest::newRow("previous while breathing")
        << "startPreviousSession" << S::breathe << SessionEventKind::initFocus;
    QTest::newRow("stop while breathing") << "stopWorking" << S::breathe << SessionEventKind::stopWorking;
    QTest::newRow("pause a finished focus")
        << "togglePause" << S::session_end << SessionEventKind::togglePauseTimer;
}

void TestTimerService::pairsTheMachineIgnoresAreRefused()
{
    QFETCH(QString, command);
    QFETCH(SessionState, state);
    QFETCH(SessionEventKind, probe);
    // The rule itself stays as it is; only the service refuses.
    QVERIFY(isValidTransition(state, probe));
    Fixture f;
    // With reflection on, and breathing on from the fixture, the commands that can move the window
    // have cause to; the count of 0 at the end thus shows that the refusal came first.
    f.appState->reflection = true;
    f.machine->setState(state);

    const SessionCommandResult result = run(*f.service, command);
    f.settle();

    QVERIFY(!result.has_value());
    QCOMPARE(result.error().errorDescription(), refusalText(state));
    QVERIFY(f.machine->events.isEmpty());
    QCOMPARE(f.windowManager->activations, 0);
}

void TestTimerService::startArrivesAfterTheDelay_data()
{
    QTest::addColumn<qint64>("totalBreath");
    QTest::addColumn<bool>("skipBreathe");
    QTest::addColumn<int>("activations");
    // The breathing setting decides: with totalBreath at 3 the window comes forward even if this
    // start skips breathing, with 0 it doesn't.
    QTest::newRow("breathing on") << qint64(3) << false << 1;
    QTest::newRow("breathing on, skipped by the caller") << qint64(3) << true << 1;
    QTest::newRow("breathing off") << qint64(0) << false << 0;
}

void TestTimerService::startArrivesAfterTheDelay()
{
    QFETCH(qint64, totalBreath);
    QFETCH(bool, skipBreathe);
    QFETCH(int, activations);
    Fixture f;
    f.settings->setMockValue(totalBreath, &UserSettingOptional::totalBreath);
    StartSessionParams params;
    params.title = QStringLiteral("Draft");
    params.durationSecond = 1200;
    params.notes = QStringLiteral("outline");
    params.skipBreathe = skipBreathe;

    QVERIFY(f.service->startSession(params).has_value());
    // The window comes forward at the call; the machine hears nothing yet.
    QCOMPARE(f.windowManager->activations, activations);
    QVERIFY(f.machine->events.isEmpty());
    // 199 ms and then one more pin the delay at exactly 200 ms: nothing may arrive a millisecond
    // early, and one event must be there on time.
    f.scheduler.advance(std::chrono::milliseconds(199));
    QVERIFY(f.machine->events.isEmpty());
    f.scheduler.advance(std::chrono::milliseconds(1));
    QCOMPARE(f.machine->events.size(), 1);

    InitFocusParams expected;
    expected.variant = InitFocusParams::Free{QStringLiteral("Draft"), std::nullopt, std::nullopt};
    expected.totalSecond = 1200;
    expected.notes = QStringLiteral("outline");
    expected.skipBreathe = skipBreathe;
    QVERIFY(f.machine->events.first() == SessionEvent::initFocus(expected));
    // Checked again after delivery, so the event's arrival may not bring the window forward a
    // second time.
    QCOMPARE(f.windowManager->activations, activations);
}

void TestTimerService::startResolvesTheCategory_data()
{
    QTest::addColumn<std::optional<QString>>("projectId");
    QTest::addColumn<std::optional<QString>>("projectName");
    QTest::addColumn<std::optional<QString>>("sentId");
    const std::optional<QString> none;
    const std::optional<QString> given = QStringLiteral("p-given");
    // A known name beats a given id: " wRITING  " is matched without regard to case or outer
    // blanks, finds Writing, and p-given gives way to p-writing.
    QTest::newRow("name in other case and spacing")
        << given << std::optional<QString>(" wRITING  ") << std::optional<QString>("p-writing");
    QTest::newRow("name without an id")
        << none << std::optional<QString>("Reading") << std::optional<QString>("p-reading");
    // Chores matches no category, so the start goes on with the id it was given; nothing is
    // refused because of the name.
    QTest::newRow("unknown name keeps the id") << given << std::optional<QString>("Chores") << given;
    QTest::newRow("unknown name, no id") << none << std::optional<QString>("Chores") << none;
    QTest::newRow("id alone") << given << none << given;
}

void TestTimerService::startResolvesTheCategory()
{
    QFETCH(std::optional<QString>, projectId);
    QFETCH(std::optional<QString>, projectName);
    QFETCH(std::optional<QString>, sentId);
    Fixture f;
    StartSessionParams params;
    params.title = QStringLiteral("Essay");
    params.projectId = projectId;
    params.projectName = projectName;

    QVERIFY(f.service->startSession(params).has_value());
    f.settle();

    QCOMPARE(f.machine->events.size(), 1);
    const InitFocusParams* sent = f.machine->events.first().initFocusParams();
    QVERIFY(sent);
    const auto* free = std::get_if<InitFocusParams::Free>(&sent->variant);
    QVERIFY(free);
    QCOMPARE(free->title, std::optional<QString>("Essay"));
    QCOMPARE(free->projectId, sentId);
    // The machine looks categories up by id only.
    QCOMPARE(free->projectName, std::optional<QString>());
}

void TestTimerService::startBindsTheActiveTodo_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("todoVariant");
    QTest::addColumn<bool>("listHasTodo");
    QTest::addColumn<bool>("boundToTodo");
    QTest::newRow("flag on, todo asked, list has one") << true << true << true << true;
    QTest::newRow("flag on, todo asked, list empty") << true << true << false << false;
    QTest::newRow("flag off, todo asked") << false << true << true << false;
    QTest::newRow("flag on, free asked") << true << false << true << false;
}

void TestTimerService::startBindsTheActiveTodo()
{
    QFETCH(bool, flag);
    QFETCH(bool, todoVariant);
    QFETCH(bool, listHasTodo);
    QFETCH(bool, boundToTodo);
    Fixture f;
    f.featureFlags->setTodoEnabled(flag);
    if (listHasTodo)
        f.todoList->todos = {todo(QStringLiteral("Fix the sink")), todo(QStringLiteral("Later"))};
    StartSessionParams params;
    params.variant = todoVariant ? StartSessionParams::Variant::todo : StartSessionParams::Variant::free;
    params.title = QStringLiteral("Typed");
    params.projectName = QStringLiteral("writing");
    params.durationSecond = 900;
    params.notes = QStringLiteral("n");
    params.skipBreathe = true;

    QVERIFY(f.service->startSession(params).has_value());
    f.settle();

    QCOMPARE(f.machine->events.size(), 1);
    InitFocusParams expected;
    if (boundToTodo)
        expected.variant = todo(QStringLiteral("Fix the sink"));
    else
        expected.variant =
            InitFocusParams::Free{QStringLiteral("Typed"), QStringLiteral("p-writing"), std::nullopt};
    // Length, notes and the skip flag come from the call in both cases.
    expected.totalSecond = 900;
    expected.notes = QStringLiteral("n");
    expected.skipBreathe = true;
    QVERIFY(f.machine->events.first() == SessionEvent::initFocus(expected));
}

void TestTimerService::previousSessionReusesIntentionAndCategory()
{
    Fixture f;
    SessionTaskStruct last;
    last.name = QStringLiteral("Thesis");
    last.projectId = QStringLiteral("p-reading");
    // The old notes are not carried over: expected leaves its notes unset, so this text in the
    // event would fail the comparison.
    last.notes = QStringLiteral("chapter 2");
    f.repository->lastSessionStruct = last;
    f.machine->setState(S::rest_end);

    QVERIFY(f.service->startPreviousSession().has_value());
    // Once for the start, once more after it.
    QCOMPARE(f.windowManager->activations, 2);
    f.settle();

    InitFocusParams expected;
    expected.variant =
        InitFocusParams::Free{QStringLiteral("Thesis"), QStringLiteral("p-reading"), std::nullopt};
    QCOMPARE(f.machine->events.size(), 1);
    QVERIFY(f.machine->events.first() == SessionEvent::initFocus(expected));
}

void TestTimerService::previousSessionWithoutRecords()
{
    Fixture f;
    f.settings->setMockValue<qint64>(0, &UserSettingOptional::totalBreath);

    // A missing record is no error: the start goes out with default parameters.
    QVERIFY(f.service->startPreviousSession().has_value());
    QCOMPARE(f.windowManager->activations, 0);
    f.settle();

    QCOMPARE(f.machine->events.size(), 1);
    QVERIFY(f.machine->events.first() == SessionEvent::initFocus(InitFocusParams{}));
}

void TestTimerService::refusedStartSendsNothingLater()
{
    Fixture f;
    f.machine->setState(S::session);

    const SessionCommandResult result = f.service->startSession(StartSessionParams{});
    QVERIFY(!result.has_value());
    QCOMPARE(result.error().errorDescription(), refusalText(S::session));
    f.settle();
    QVERIFY(f.machine->events.isEmpty());
    QCOMPARE(f.windowManager->activations, 0);
    // Nothing is left waiting beyond the second that just passed, so the refusal didn't schedule a
    // later delivery.
    QCOMPARE(f.scheduler.pendingCount(), 0);
}

void TestTimerService::startBreakBringsTheFormForward_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("reflection");
    QTest::addColumn<bool>("activated");
    QTest::addColumn<bool>("sent");
    QTest::newRow("finished focus, reflection on") << S::session_end << true << true << true;
    QTest::newRow("finished focus, reflection off") << S::session_end << false << false << true;
    QTest::newRow("idle, reflection on") << S::idle << true << false << true;
    // The window comes forward before the check, so a refused break still brings it.
    QTest::newRow("break running, reflection on") << S::rest << true << true << false;
}

void TestTimerService::startBreakBringsTheFormForward()
{
    QFETCH(SessionState, state);
    QFETCH(bool, reflection);
    QFETCH(bool, activated);
    QFETCH(bool, sent);
    Fixture f;
    f.machine->setState(state);
    f.appState->reflection = reflection;
    // -1 means the callback never ran, which keeps that case apart from an activation with no
    // events yet, recorded as 0.
    qsizetype eventsAtActivation = -1;
    f.windowManager->onActivate = [&] { eventsAtActivation = f.machine->events.size(); };

    // No time is advanced here: unlike a start, the break event is sent during the call.
    const SessionCommandResult result = f.service->startBreak(breakPayload);

    QCOMPARE(result.has_value(), sent);
    QCOMPARE(f.windowManager->activations, activated ? 1 : 0);
    if (activated)
        QCOMPARE(eventsAtActivation, 0);
    QCOMPARE(f.machine->events.size(), sent ? 1 : 0);
}

void TestTimerService::stopWorkingBringsTheFormForward_data()
{
    QTest::addColumn<bool>("reflection");
    QTest::addColumn<int>("activations");
    QTest::newRow("reflection on") << true << 1;
    QTest::newRow("reflection off") << false << 0;
}

void TestTimerService::stopWorkingBringsTheFormForward()
{
    QFETCH(bool, reflection);
    QFETCH(int, activations);
    Fixture f;
    f.machine->setState(S::rest);
    f.appState->reflection = reflection;
    qsizetype eventsAtActivation = -1;
    f.windowManager->onActivate = [&] { eventsAtActivation = f.machine->events.size(); };

    QVERIFY(f.service->stopWorking().has_value());

    QCOMPARE(f.windowManager->activations, activations);
    // After the event: the form shows what the machine made of it.
    if (activations)
        QCOMPARE(eventsAtActivation, 1);
    QCOMPARE(f.machine->events.size(), 1);
    QVERIFY(f.machine->events.first() == SessionEvent::stopWorking(StopWorkingParams{false}));
}

void TestTimerService::replacedWindowManagerIsUsed()
{
    Fixture f;
    auto mainWindow = std::make_shared<RecordingWindowManager>();
    // Replaces the manager given to the constructor. The breathing setting from the fixture makes
    // the start below bring a window forward, so the two counters show which manager was used.
    f.service->setWindowManager(mainWindow);

    QVERIFY(f.service->startSession(StartSessionParams{}).has_value());

    QCOMPARE(mainWindow->activations, 1);
    QCOMPARE(f.windowManager->activations, 0);
}

void TestTimerService::serviceGoneBeforeDeliveryDeliversNothing()
{
    Fixture f;
    QVERIFY(f.service->startSession(StartSessionParams{}).has_value());
    // The delayed start is still queued in the scheduler when the service goes. The scheduler and
    // the machine live on, so the queued call has to notice that the service is gone rather than
    // reach through it.
    f.service.reset();
    f.settle();
    QVERIFY(f.machine->events.isEmpty());
}

void TestTimerService::asyncTwinAnswersOnTheGuiThread()
{
    Fixture f;
    AsyncSessionTimerServicable& async = f.service->async();

    // On the GUI thread the answer is there at once.
    QFuture<SessionCommandResult> refused = async.togglePause();
    QVERIFY(refused.isFinished());
    QVERIFY(!refused.result().has_value());
    // The fixture's machine starts out idle, where there is nothing to pause.
    QCOMPARE(refused.result().error().errorDescription(), refusalText(S::idle));

    // From another thread the command waits for the GUI thread and runs there.
    f.machine->setState(S::session);
    QFuture<SessionCommandResult> fromWorker;
    // Joining makes the worker's write to fromWorker visible here and ends its use of the captured
    // references before the future is read.
    std::thread worker([&] { fromWorker = async.abandonSession(); });
    worker.join();
    // The command is only queued so far, because this thread hasn't run its event loop since;
    // waitFor does that next and the event arrives.
    QVERIFY(f.machine->events.isEmpty());
    QVERIFY(waitFor(fromWorker).result().has_value());
    QCOMPARE(f.machine->events.size(), 1);
    QVERIFY(f.machine->events.first().isAbandonSession());
}

// The guiless main creates a QCoreApplication, which the event loop in waitFor needs; no display
// is required.
QTEST_GUILESS_MAIN(TestTimerService)
#include "test_timer_service.moc"
