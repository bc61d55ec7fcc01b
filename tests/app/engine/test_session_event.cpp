/*
 * Checks the value types that carry session commands and events, and the small defaults around
 * them. A SessionEvent is a kind plus a payload: equality needs both to match, one predicate holds
 * per kind, and an event built from a kind alone carries a default payload. For the service
 * interface, a recording subclass keeps what the short calls pass on to the full ones, and the
 * ready-made mock is checked for remembering its last start. No clock or state machine takes part.
 */
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/SessionEvent.h"
#include "app/engine/SessionTimerServicable.h"

#include <QTest>

using namespace kairu;

namespace {

TodoStruct todoTitled(const QString& title)
{
    TodoStruct todo;
    todo.id = QStringLiteral("T1");
    todo.title = title;
    todo.project =
        Project{QStringLiteral("P1"), QStringLiteral("Work"), {}, ProjectStatus::active, ColorHash::two};
    return todo;
}

// Records what the conveniences pass on.
class RecordingTimerService final : public SessionTimerServicable
{
public:
    using SessionTimerServicable::startBreak;
    using SessionTimerServicable::stopWorking;
    // An empty result counts as success, which is what the commands return here unless a test
    // needs a refusal.
    SessionCommandResult startSession(const StartSessionParams&) override { return {}; }
    SessionCommandResult startPreviousSession() override { return {}; }
    // In C++ an override hides the base class's other functions of the same name. The using
    // declarations above keep the short forms callable on this class too.
    SessionCommandResult stopWorking(const StopWorkingParams& payload) override
    {
        stops.append(payload);
        return {};
    }
    SessionCommandResult abandonSession() override { return {}; }
    SessionCommandResult incrementBy5() override { return {}; }
    SessionCommandResult decrementBy5() override { return {}; }
    SessionCommandResult repeatSession() override { return {}; }
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams&) override { return {}; }
    SessionCommandResult skipBreathe() override { return {}; }
    SessionCommandResult startBreak(const TakeRestParams& payload) override
    {
        breaks.append(payload);
        return {};
    }
    // The one command that refuses, so that a caller's view of an error can be tested.
    SessionCommandResult togglePause() override { return tl::unexpected(SessionTransitionError::general()); }

    QList<StopWorkingParams> stops;
    QList<TakeRestParams> breaks;
};

} // namespace

class TestSessionEvent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void equalityGoesByCaseAndPayload();
    void exactlyOnePredicateHoldsPerCase();
    void defaultsOfTheParameterRecords();
    void activeSessionsNameTheirTask();
    void conveniencesPassTheDefaults();
    void mockRemembersTheLastStart();
};

void TestSessionEvent::equalityGoesByCaseAndPayload()
{
    // The two events differ only in the first field, so the payload must take part in the
    // comparison while the predicate ignores it.
    const auto restA = SessionEvent::takeRest(TakeRestParams{QStringLiteral("A"), {}, false});
    const auto restB = SessionEvent::takeRest(TakeRestParams{QStringLiteral("B"), {}, false});
    QVERIFY(!(restA == restB));
    QVERIFY(restA.isTakeRest() && restB.isTakeRest());

    // An explicitly empty free start equals the default parameters, because Free is the
    // alternative a default record holds.
    const InitFocusParams::Free emptyFree{};
    QVERIFY(SessionEvent::initFocus(InitFocusParams{emptyFree, {}, {}, false}) ==
            SessionEvent::initFocus(InitFocusParams{}));
    QVERIFY(SessionEvent(SessionEventKind::initFocus) == SessionEvent::initFocus(InitFocusParams{}));

    // A free start and a todo start never match, even with the same title.
    const InitFocusParams::Free free{QStringLiteral("Write"), {}, {}};
    // Variants holding different alternatives are unequal whatever their contents, so the shared
    // title "Write" does not matter.
    QVERIFY(!(SessionEvent::initFocus(InitFocusParams{free, {}, {}, false}) ==
              SessionEvent::initFocus(InitFocusParams{todoTitled("Write"), {}, {}, false})));

    const QDateTime t = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    // Same payload, different case.
    QVERIFY(!(SessionEvent::overrideSession(t, 60) == SessionEvent::overrideRest(t, 60)));
    QVERIFY(SessionEvent::overrideSession(t, 60) == SessionEvent::overrideSession(t, 60));
    // Dates count to the millisecond: a shift of 1 ms already makes the events differ.
    QVERIFY(!(SessionEvent::overrideSession(t, 60) == SessionEvent::overrideSession(t.addMSecs(1), 60)));

    SessionStatus status;
    status.type = QStringLiteral("SESSION");
    // The same status with the other flag value is another event, so the flag must stay in the
    // comparison.
    QVERIFY(!(SessionEvent::overrideState(status, false) == SessionEvent::overrideState(status, true)));
    SessionStatus other = status;
    // Changes a single number inside the status, to show that the comparison reaches into the
    // nested record.
    other.pauseBuffer = 1;
    QVERIFY(!(SessionEvent::overrideState(status, false) == SessionEvent::overrideState(other, false)));
    QVERIFY(SessionEvent(SessionEventKind::updateActiveSession) ==
            SessionEvent::updateActiveSession(UpdateActiveSessionParams{}));
}

void TestSessionEvent::exactlyOnePredicateHoldsPerCase()
{
    // Runs over the enumeration itself, so a newly added kind is tested without touching the loop,
    // though it needs its predicate in the list below.
    for (SessionEventKind kind : enumAllCases<SessionEventKind>()) {
        const SessionEvent e(kind);
        const QList<bool> all{e.isAuto(),
                              e.isEndOnboarding(),
                              e.isResetOnboarding(),
                              e.isInitFocus(),
                              e.isStartFocus(),
                              e.isTimerEnds(),
                              e.isTakeRest(),
                              e.isStopWorking(),
                              e.isAbandonSession(),
                              e.isNavigateToIdle(),
                              e.isIncrementTimerByFive(),
                              e.isDecrementTimerByFive(),
                              e.isTogglePauseTimer(),
                              e.isTimeOverflow(),
                              e.isOverflowTimeEstimation(),
                              e.isOverrideState(),
                              e.isRecordCurrentAndStartNewSession(),
                              e.isOverrideSession(),
                              e.isOverrideRest(),
                              e.isUpdateActiveSession(),
                              e.isOnboardingNotification(),
                              e.isOnboardingReminder()};
        // A kind with no predicate here would count 0, and two overlapping predicates would count
        // 2.
        QCOMPARE(all.count(true), 1);
        // The predicates follow the declaration order of the cases.
        QVERIFY2(all[int(kind)], qPrintable(toString(kind)));
    }
}

void TestSessionEvent::defaultsOfTheParameterRecords()
{
    const InitFocusParams init;
    QVERIFY(std::holds_alternative<InitFocusParams::Free>(init.variant));
    QVERIFY(std::get<InitFocusParams::Free>(init.variant) == InitFocusParams::Free{});
    // Unset optionals and a false flag let a caller fill in only what it wants to change.
    QVERIFY(!init.totalSecond && !init.notes && !init.skipBreathe);

    const StartSessionParams start;
    QCOMPARE(start.variant, StartSessionParams::Variant::free);
    QVERIFY(!start.title && !start.projectId && !start.projectName && !start.durationSecond && !start.notes);
    QVERIFY(!start.skipBreathe);

    const SessionEvent update(SessionEventKind::updateActiveSession);
    // The accessor is tested before it is dereferenced, since it gives nothing for another kind,
    // as the startFocus check below shows.
    QVERIFY(update.updateActiveSessionParams() &&
            *update.updateActiveSessionParams() == UpdateActiveSessionParams{});
    QVERIFY(!SessionEvent(SessionEventKind::startFocus).initFocusParams());
}

void TestSessionEvent::activeSessionsNameTheirTask()
{
    const FreeActiveSession free(QStringLiteral("Read"), std::nullopt);
    QCOMPARE(free.mainTask(), "Read");
    TodoActiveSession todo(todoTitled("Write"));
    const ActiveSessionRepresentable& active = todo;
    QCOMPARE(active.mainTask(), "Write");
    todo.todo = todoTitled("Edit");
    QCOMPARE(active.mainTask(), "Edit");
}

void TestSessionEvent::conveniencesPassTheDefaults()
{
    RecordingTimerService service;
    // Calling through the interface takes the route a real caller takes: the short form fills in
    // the defaults, then reaches the recording override.
    SessionTimerServicable& commands = service;
    QVERIFY(commands.stopWorking());
    QCOMPARE(service.stops.size(), 1);
    // Stopping without arguments passes a false flag. Comparing the whole record would also catch
    // a change in any other field it compares.
    QVERIFY(service.stops[0] == StopWorkingParams{false});
    QVERIFY(commands.startBreak());
    QCOMPARE(service.breaks.size(), 1);
    QVERIFY(service.breaks[0] == TakeRestParams{});
    QVERIFY(!service.breaks[0].totalSecond); // the machine chooses the length
    const auto refused = commands.togglePause();
    // Must come before the next line: error() may be read only when the result holds no value, and
    // a failed QVERIFY leaves the function.
    QVERIFY(!refused);
    QCOMPARE(refused.error().kind(), SessionTransitionError::Kind::general);
}

void TestSessionEvent::mockRemembersTheLastStart()
{
    MockSessionTimerService mock;
    // Before the first start there is nothing to remember, which differs from having remembered
    // default parameters.
    QVERIFY(!mock.lastStartSessionParams);
    StartSessionParams first;
    first.title = QStringLiteral("Write");
    QVERIFY(mock.startSession(first));
    QVERIFY(mock.lastStartSessionParams == first);
    StartSessionParams second;
    // The second record has another variant and no title. Had the mock merged the two, "Write"
    // would remain and the comparison below would fail.
    second.variant = StartSessionParams::Variant::todo;
    QVERIFY(mock.startSession(second));
    QVERIFY(mock.lastStartSessionParams == second);
    // The mock accepts these commands without a running session, unlike the recording service
    // above, whose togglePause refuses.
    QVERIFY(mock.togglePause() && mock.stopWorking() && mock.startBreak());
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSessionEvent)
#include "test_session_event.moc"
