/*
 * Runs SessionTimerService against a real session machine in virtual time, to check that the
 * commands and the machine agree. The service, the machine and the snapshot manager share one
 * scheduler, so delayed work happens only when a test advances the clock. One test follows an
 * accepted start through its delay, one checks that commands the machine would ignore come back as
 * errors, and the last follows a start through to the stored snapshot.
 */
#include "MachineFixture.h"

#include "app/automation/types/WidgetTimelineReloadable.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/store/MockMainActorSessionTaskCoreDataRepository.h"
#include "app/todo/types/TodoProvidable.h"

#include <QTest>

using namespace kairu;
using kairu::test::MachineFixture;

namespace {

// Wraps an object owned elsewhere in a shared_ptr whose deleter does nothing, so dropping the last
// copy does not free it. The object must outlive the pointer and its copies.
template <typename T> std::shared_ptr<T> borrowed(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

// The command service and the snapshot manager over the real machine.
struct Fixture
{
    Fixture()
    {
        service = std::make_unique<SessionTimerService>(
            borrowed(machine.m()), std::shared_ptr<ProjectServicable>(borrowed(*machine.projects)),
            std::make_shared<MockMainActorSessionTaskCoreDataRepository>(machine.app.clock),
            std::make_shared<MockTodoList>(), std::make_shared<MockFeatureFlagManager>(), machine.container,
            std::shared_ptr<AppStateable>(borrowed(*machine.app.appState)),
            std::make_shared<NullWindowManager>(), machine.app.scheduler);
    }

    void advanceMs(qint64 ms) { machine.app.scheduler.advance(std::chrono::milliseconds(ms)); }

    // The service points into this member without owning it, so it must be declared first: members
    // are destroyed in reverse order, which ends the service before the things it borrows.
    MachineFixture machine;
    std::unique_ptr<SessionTimerService> service;
};

} // namespace

class TestTimerServiceMachine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startReachesTheMachineLater_data();
    void startReachesTheMachineLater();
    void refusedPairsAreOnesTheMachineIgnores_data();
    void refusedPairsAreOnesTheMachineIgnores();
    void snapshotFollowsTheMachine();
};

void TestTimerServiceMachine::startReachesTheMachineLater_data()
{
    QTest::addColumn<bool>("skipBreathe");
    QTest::addColumn<SessionState>("reached");
    QTest::newRow("with breathing") << false << SessionState::breathe;
    QTest::newRow("breathing skipped") << true << SessionState::session;
}

void TestTimerServiceMachine::startReachesTheMachineLater()
{
    QFETCH(bool, skipBreathe);
    QFETCH(SessionState, reached);
    Fixture f;
    StartSessionParams params;
    params.title = QStringLiteral("Essay");
    // The name is padded with spaces, yet the last check expects the project with id W to become
    // active.
    params.projectName = QStringLiteral(" work ");
    params.skipBreathe = skipBreathe;

    QVERIFY(f.service->startSession(params).has_value());
    QVERIFY(f.machine.state() == SessionState::idle);
    // The start is accepted at once but reaches the machine 200 ms later. Stopping at 199 ms and
    // then adding 1 ms pins both sides of that delay.
    f.advanceMs(199);
    QVERIFY(f.machine.state() == SessionState::idle);
    f.advanceMs(1);
    QCOMPARE(toString(f.machine.state()), toString(reached));
    QCOMPARE(f.machine.m().displayedMainTaskName(), "Essay");
    QCOMPARE(f.machine.projects->activeProject().id, "W");
}

void TestTimerServiceMachine::refusedPairsAreOnesTheMachineIgnores_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<SessionEventKind>("event");
    QTest::newRow("start while breathing") << SessionState::breathe << SessionEventKind::initFocus;
    QTest::newRow("stop while breathing") << SessionState::breathe << SessionEventKind::stopWorking;
    QTest::newRow("pause a finished focus")
        << SessionState::session_end << SessionEventKind::togglePauseTimer;
}

void TestTimerServiceMachine::refusedPairsAreOnesTheMachineIgnores()
{
    QFETCH(SessionState, state);
    QFETCH(SessionEventKind, event);
    Fixture f;
    f.machine.reach(state);
    QCOMPARE(toString(f.machine.state()), toString(state));
    // Getting to the state may itself log entries; clearing them keeps the emptiness checks below
    // about this one event.
    f.machine.log.clear();

    // Sent straight to the machine, the event changes nothing there ...
    f.machine.m().event(SessionEvent(event));
    // A full second is well past the 200 ms start delay, so a change that came late would show up
    // too.
    f.advanceMs(1000);
    QCOMPARE(toString(f.machine.state()), toString(state));
    QVERIFY(f.machine.log.effects.isEmpty());
    QVERIFY(f.machine.log.statuses.isEmpty());

    // ... so the command that would send it says so instead of claiming success.
    SessionCommandResult result;
    // The last branch takes whatever kind is left, which for the rows above is togglePauseTimer. A
    // row with another kind needs its own branch, or togglePause would run for it.
    if (event == SessionEventKind::initFocus)
        result = f.service->startSession(StartSessionParams{});
    else if (event == SessionEventKind::stopWorking)
        result = f.service->stopWorking();
    else
        result = f.service->togglePause();
    QVERIFY(!result.has_value());
    QCOMPARE(result.error().errorDescription(),
             QStringLiteral("$invalid_action_current_status ") + localizedString(state));
}

void TestTimerServiceMachine::snapshotFollowsTheMachine()
{
    Fixture f;
    QTemporaryDir dir;
    // The suite's file lies in the temporary directory, so dir is declared first and is removed
    // last.
    auto suite = std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("group.json")));
    auto repository = runningSessionModelRepository(f.machine.app.clock, suite);
    auto widgets = std::make_shared<RecordingWidgetTimelineReloader>();
    SessionRunningStateManager manager(repository, *f.machine.app.appState, f.machine.m(),
                                       *f.machine.projects, widgets, f.machine.app.scheduler);
    // Lets the manager make its first write, of the idle state, so that it cannot be mistaken for
    // the one the start causes.
    f.advanceMs(50);
    QCOMPARE(widgets->reloadCount, 1);
    QVERIFY(repository->get().state == RunningSessionModelState::idle);

    StartSessionParams params;
    params.title = QStringLiteral("Essay");
    params.durationSecond = 1200;
    params.skipBreathe = true;
    QVERIFY(f.service->startSession(params).has_value());
    // 200 ms for the delayed start, then 50 ms for the manager to store the new state.
    f.advanceMs(200 + 50);

    const RunningSessionModel stored = repository->get();
    QVERIFY(stored.state == RunningSessionModelState::session);
    QCOMPARE(stored.title, "Essay");
    QCOMPARE(stored.durationSecond, 1200.0);
    // Stored dates keep whole seconds.
    QCOMPARE(stored.startDate.toSecsSinceEpoch(),
             f.machine.m().countdownTimer().startDate().toSecsSinceEpoch());
}

QTEST_GUILESS_MAIN(TestTimerServiceMachine)
#include "test_timer_service_machine.moc"
