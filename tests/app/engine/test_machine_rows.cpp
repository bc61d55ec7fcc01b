/*
 * Drives the focus and break state machine with events and compares what it hands out with
 * expected values. Several tests are data-driven pairs: a slot ending in _data fills a table, and
 * its namesake runs once per row. A test builds a fresh MachineFixture, brings the machine to a
 * starting state, moves the fixture's clock where time matters, sends the event under test and
 * reads f.log for effects, side actions, statuses and records. Where the exact output counts, the
 * log is cleared after the set-up. Fixtures keep the tests apart, except for the global onboarding
 * repository, which the last test swaps and puts back.
 */
#include "MachineFixture.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <cstdlib>

using namespace kairu;
using namespace kairu::test;

namespace {

using S = SessionState;
using K = SessionEventKind;

// With the default argument the focus goes straight to session; with false the machine stops in
// breathe first, as the first two rows of the event table show.
InitFocusParams focus(bool skipBreathe = true)
{
    InitFocusParams p;
    p.variant = InitFocusParams::Free{u"Write"_qs, std::nullopt, std::nullopt};
    p.skipBreathe = skipBreathe;
    return p;
}

// A five-minute break whose actorId differs from "this-device", the id found on a status the
// machine sends itself. It serves the row in which onboarding must ignore an incoming status.
SessionStatus restStatus()
{
    SessionStatus status;
    status.type = u"REST"_qs;
    status.id = u"x"_qs;
    status.actorId = u"other"_qs;
    status.startDate = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    status.durationSecond = 300;
    return status;
}

} // namespace

// Lets both types be used as test columns, since addColumn and QFETCH go through Qt's meta-type
// system. The macro belongs at global scope, hence the fully qualified names.
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::SessionEvent)

class TestMachineRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every row of the event table: reached by ordinary events, then one event; what the machine hands out.
    void rows_data()
    {
        // The values streamed into a row must follow this column order and match these types,
        // because QTest checks them only when the test runs.
        QTest::addColumn<SessionState>("from");
        QTest::addColumn<SessionEvent>("event");
        QTest::addColumn<SessionState>("to");
        QTest::addColumn<QString>("effects");

        // The flag says whether to skip the reflection: from session, false ends in
        // session_reflect and true in idle. Sent from the reflection itself, false also ends in
        // idle.
        const SessionEvent stop = SessionEvent::stopWorking({false});
        const SessionEvent stopSkip = SessionEvent::stopWorking({true});
        // Abandoning a focus or a break drops it: the abandon rows expect neither a track nor a
        // record effect.
        const SessionEvent abandon(K::abandonSession);
        // What recording a focus hands out, in order. The kind is partialFocus because these rows
        // store no default and choose none in a reflection.
        const QString focusRecord = u"hook:session_end track:AddSession record:partialFocus"_qs;

        // The status and the start hook are the same with and without breathing. They go out as
        // breathing begins, which is why "breathe startFocus" further down expects no effects at
        // all.
        QTest::newRow("idle initFocus, breathing skipped")
            << S::idle << SessionEvent::initFocus(focus()) << S::session
            << u"status:SESSION hook:session_start"_qs;
        QTest::newRow("idle initFocus") << S::idle << SessionEvent::initFocus(focus(false)) << S::breathe
                                        << u"status:SESSION hook:session_start"_qs;
        // The running break is closed and recorded before the new focus is announced. The effects
        // are compared as one joined string, so this order is part of the expectation.
        QTest::newRow("rest initFocus logs the break")
            << S::rest << SessionEvent::initFocus(focus()) << S::session
            << u"hook:break_end track:AddBreak record:rest status:SESSION hook:session_start"_qs;
        QTest::newRow("rest_end initFocus") << S::rest_end << SessionEvent::initFocus(focus()) << S::session
                                            << u"hook:break_end track:AddBreak record:rest status:SESSION "
                                               "hook:session_start"_qs;
        QTest::newRow("breathe startFocus")
            << S::breathe << SessionEvent(K::startFocus) << S::session << QString();
        QTest::newRow("breathe abandon")
            << S::breathe << abandon << S::idle << u"hook:stop_working status:ENDED"_qs;
        QTest::newRow("session pause") << S::session << SessionEvent(K::togglePauseTimer) << S::session_paused
                                       << u"status:PAUSE_SESSION hook:session_pause"_qs;
        QTest::newRow("paused unpause") << S::session_paused << SessionEvent(K::togglePauseTimer)
                                        << S::session << u"status:SESSION hook:session_unpause"_qs;
        // Entering the reflection hands out nothing, because the focus is recorded on leaving it.
        // That is why a five-minute step can return to the focus with a mere status, and nothing
        // recorded has to be undone.
        QTest::newRow("session stop waits for the reflection")
            << S::session << stop << S::session_reflect << QString();
        QTest::newRow("session stop, reflection skipped")
            << S::session << stopSkip << S::idle << focusRecord + u" status:ENDED"_qs;
        // A paused focus is resumed before it is recorded, so the unpause status and hook come
        // ahead of the session_end hook.
        QTest::newRow("paused stop, reflection skipped")
            << S::session_paused << stopSkip << S::idle
            << u"status:SESSION hook:session_unpause "_qs + focusRecord + u" status:ENDED"_qs;
        // Only the final state and the effects are compared, so a state passed on the way does not
        // show here; the effects equal those of abandoning from the reflection.
        QTest::newRow("session abandon goes through the reflection")
            << S::session << abandon << S::idle << u"hook:stop_working status:ENDED"_qs;
        // The third field of takeRest skips the reflection. The focus is closed with its own ENDED
        // status before the REST status opens the break, so two statuses go out.
        QTest::newRow("session_end takeRest, reflection skipped")
            << S::session_end << SessionEvent::takeRest({std::nullopt, std::nullopt, true}) << S::rest
            << focusRecord + u" status:ENDED status:REST hook:break_start"_qs;
        QTest::newRow("reflect takeRest") << S::session_reflect << SessionEvent::takeRest({}) << S::rest
                                          << focusRecord + u" status:ENDED status:REST hook:break_start"_qs;
        QTest::newRow("reflect stopWorking")
            << S::session_reflect << stop << S::idle << focusRecord + u" status:ENDED"_qs;
        QTest::newRow("reflect abandon")
            << S::session_reflect << abandon << S::idle << u"hook:stop_working status:ENDED"_qs;
        // Running out sends a hook but no status and no record: the focus stays open in
        // session_end until it is stopped, extended, repeated or followed by a break.
        QTest::newRow("session timerEnds")
            << S::session << SessionEvent(K::timerEnds) << S::session_end << u"hook:session_went_too_long"_qs;
        QTest::newRow("rest timerEnds")
            << S::rest << SessionEvent(K::timerEnds) << S::rest_end << u"hook:break_went_too_long"_qs;
        QTest::newRow("rest stopWorking")
            << S::rest << stop << S::idle << u"hook:break_end track:AddBreak record:rest status:ENDED"_qs;
        // The break_end hook still fires, but the track and record effects of "rest stopWorking"
        // are missing.
        QTest::newRow("rest abandon records nothing")
            << S::rest << abandon << S::idle << u"hook:break_end status:ENDED"_qs;
        QTest::newRow("rest_end abandon")
            << S::rest_end << abandon << S::idle << u"hook:break_end status:ENDED"_qs;
        // The new focus replaces the old one without an ENDED status in between, and it starts
        // with breathing.
        QTest::newRow("session_end record and repeat")
            << S::session_end << SessionEvent(K::recordCurrentAndStartNewSession) << S::breathe
            << focusRecord + u" status:SESSION hook:session_start"_qs;
        QTest::newRow("session +5") << S::session << SessionEvent(K::incrementTimerByFive) << S::session
                                    << u"status:SESSION"_qs;
        // Two SESSION statuses are expected: the first belongs to the resume, the second carries
        // the new length.
        QTest::newRow("paused +5 resumes first")
            << S::session_paused << SessionEvent(K::incrementTimerByFive) << S::session
            << u"status:SESSION hook:session_unpause status:SESSION"_qs;
        // No session_start hook, because the same focus goes on with a later end instead of a new
        // one starting.
        QTest::newRow("session_end +5")
            << S::session_end << SessionEvent(K::incrementTimerByFive) << S::session << u"status:SESSION"_qs;
        QTest::newRow("reflect -5 returns to the focus")
            << S::session_reflect << SessionEvent(K::decrementTimerByFive) << S::session
            << u"status:SESSION"_qs;
        // Two minutes into a five-minute break, five minutes less end it at once.
        QTest::newRow("rest -5 past now") << S::rest << SessionEvent(K::decrementTimerByFive) << S::rest_end
                                          << u"status:REST hook:break_went_too_long"_qs;
        QTest::newRow("rest +5") << S::rest << SessionEvent(K::incrementTimerByFive) << S::rest
                                 << u"status:REST"_qs;
        QTest::newRow("rest_end +5") << S::rest_end << SessionEvent(K::incrementTimerByFive) << S::rest
                                     << u"status:REST"_qs;
        // In idle there is no countdown to change, so the step goes to the dial: 1500 + 300 = 1800
        // here and 1500 - 300 = 1200 in the next row. rows() adds the dial part itself, as it is
        // not a logged effect.
        QTest::newRow("idle +5 moves the dial")
            << S::idle << SessionEvent(K::incrementTimerByFive) << S::idle << u"dial:1800"_qs;
        QTest::newRow("idle -5 moves the dial")
            << S::idle << SessionEvent(K::decrementTimerByFive) << S::idle << u"dial:1200"_qs;
        QTest::newRow("idle takeRest")
            << S::idle << SessionEvent::takeRest({}) << S::rest << u"status:REST hook:break_start"_qs;
        QTest::newRow("session update")
            << S::session << SessionEvent::updateActiveSession({u"Read"_qs, {}, {}}) << S::session
            << u"status:SESSION"_qs;
        // In the rows named "has no row", the event must leave the state as it was and hand out
        // nothing.
        QTest::newRow("idle update has no row")
            << S::idle << SessionEvent::updateActiveSession({u"Read"_qs, {}, {}}) << S::idle << QString();
        QTest::newRow("onboarding end") << S::onboarding << SessionEvent(K::endOnboarding) << S::idle
                                        << u"track:FinishedHeroOnboarding"_qs;
        QTest::newRow("onboarding notification") << S::onboarding << SessionEvent(K::onboardingNotification)
                                                 << S::onboarding_notification << QString();
        QTest::newRow("session resetOnboarding")
            << S::session << SessionEvent(K::resetOnboarding) << S::onboarding << QString();
        QTest::newRow("onboarding ignores a status")
            << S::onboarding << SessionEvent::overrideState(restStatus(), false) << S::onboarding
            << QString();
        QTest::newRow("idle timerEnds has no row")
            << S::idle << SessionEvent(K::timerEnds) << S::idle << QString();
        QTest::newRow("breathe timerEnds has no row")
            << S::breathe << SessionEvent(K::timerEnds) << S::breathe << QString();
        QTest::newRow("paused timerEnds has no row")
            << S::session_paused << SessionEvent(K::timerEnds) << S::session_paused << QString();
        QTest::newRow("breathe initFocus has no row")
            << S::breathe << SessionEvent::initFocus(focus()) << S::breathe << QString();
        QTest::newRow("session_end pause has no row")
            << S::session_end << SessionEvent(K::togglePauseTimer) << S::session_end << QString();
        QTest::newRow("idle navigateToIdle has no row")
            << S::idle << SessionEvent(K::navigateToIdle) << S::idle << QString();
    }

    void rows()
    {
        QFETCH(SessionState, from);
        QFETCH(SessionEvent, event);
        QFETCH(SessionState, to);
        QFETCH(QString, effects);

        // The second argument is false only for rows that start in onboarding; the other starting
        // states need a machine that is past it.
        MachineFixture f(false, from != S::onboarding);
        f.reach(from);
        // Checked before the event, so that a failed set-up is reported as a wrong starting state
        // and not as wrong effects.
        QVERIFY2(f.state() == from, qPrintable(toString(f.state())));
        // Drops what reaching the starting state logged; otherwise those effects would stand in
        // front of the expected ones.
        f.log.clear();
        f.m().event(event);
        QVERIFY2(f.state() == to, qPrintable(toString(f.state())));
        // The dial is read after the event and appended last, and only when it has left its 1500
        // seconds. Rows that do not touch it therefore need not mention it.
        QStringList seen = f.log.effects;
        if (f.dial.totalSecond() != 1500)
            seen << u"dial:"_qs + QString::number(f.dial.totalSecond());
        QCOMPARE(seen.join(u' '), effects);
    }

    // What entering and leaving states does to notifications, reminders, blocking and the menu bar.
    void transitionSideEffects()
    {
        MachineFixture f;
        // Passing false keeps the breathing step, so the next checks show that the reminders are
        // already set in breathe, before startFocus is sent.
        f.startFocus(u"Write"_qs, false);
        QVERIFY(f.state() == S::breathe);
        QVERIFY(f.log.side.contains(u"register:session"_qs));
        QVERIFY(f.log.side.contains(u"overflow:session_end"_qs));
        f.m().event(SessionEvent(K::startFocus));
        f.log.clear();
        f.m().event(SessionEvent(K::togglePauseTimer));
        QVERIFY(f.state() == S::session_paused);
        // Leaving the focus clears its reminders; the paused state is entered once, its reminder set once.
        QVERIFY(f.log.side.contains(u"presence:clear"_qs));
        QVERIFY(f.log.side.contains(u"clear:sessionEndingSoon"_qs));
        // Counted instead of searched for, because contains() would also pass if the pause were
        // entered twice.
        QCOMPARE(f.log.side.count(u"overflow:session_paused"_qs), 1);
        QCOMPARE(f.log.side.count(u"clear:sessionPaused"_qs), 0);

        f.log.clear();
        f.m().event(SessionEvent::stopWorking({true}));
        QVERIFY(f.state() == S::idle);
        QVERIFY(f.log.side.contains(u"blocker:clear"_qs));
        QVERIFY(f.log.side.contains(u"review"_qs));
        QVERIFY(f.log.side.contains(u"menubar:reset"_qs));
        QVERIFY(f.log.side.contains(u"clearTimerNotifications"_qs));
        QVERIFY(f.log.side.contains(u"overflow:clear"_qs));

        // Idle to idle skips the idle steps.
        f.log.clear();
        // Calls the transition directly, because navigateToIdle has no effect in idle and so could
        // not bring about an idle-to-idle change.
        f.m().transition(S::idle);
        QVERIFY(!f.log.side.contains(u"clearTimerNotifications"_qs));
    }

    void presenceStartsOnlyWhenSwitchedOn()
    {
        // The off case matters as much as the on case: without it, a machine that sets the
        // presence regardless of the setting would pass. The profile is stored before the focus
        // starts, and each pass has its own fixture.
        for (bool on : {false, true}) {
            MachineFixture f;
            Profile profile = SettingModelContainer::DEFAULT_PROFILE();
            profile.setting.enableSessionPresence = on;
            f.container->setProfiles({profile});
            f.startFocus();
            QCOMPARE(f.log.side.contains(u"presence:set"_qs), on);
        }
    }

    // The reflection row: ending a focus stops in the reflection with the end kept; the reflection's submit
    // records the focus with that end, not the later time.
    void reflectionKeepsTheEndOfTheFocus()
    {
        MachineFixture f;
        f.startFocus();
        f.advance(600);
        // The clock moves only through advance(), so this is the exact moment of the stop sent
        // next.
        const QDateTime ended = f.app.clock.now();
        f.m().event(SessionEvent::stopWorking({false}));
        QVERIFY(f.state() == S::session_reflect);
        QCOMPARE(*f.m().endDate(), ended);
        // The machine keeps the event that submitting the reflection has to send. Here it is a
        // stop, because a stop led into the reflection.
        QVERIFY(f.m().formReflectSubmitEvent()->isStopWorking());
        // Time spent in the reflection. A record that took the submit time as its end would last
        // 690 seconds instead of 600.
        f.advance(90);
        // Stands for the choice made in the reflection; it must be set before the submit event,
        // which writes the record.
        f.m().setSessionTaskType(SessionTaskType::fullFocus);
        f.m().event(*f.m().formReflectSubmitEvent());
        QVERIFY(f.state() == S::idle);
        QCOMPARE(f.log.records.size(), 1);
        QCOMPARE(f.log.records[0].endDate, ended);
        QVERIFY(f.log.records[0].type == SessionTaskType::fullFocus);
        // The reflection's kind applied to that focus only.
        QVERIFY(f.m().sessionTaskType() == f.app.appState->userSelectedDefaultMood());
    }

    void focusWithoutReflectionTakesTheDefaultKind_data()
    {
        QTest::addColumn<QString>("atLaunch"); // the stored default when the app starts; empty: none stored
        QTest::addColumn<QString>("duringFocus"); // the default chosen while the focus runs; empty: unchanged
        QTest::addColumn<QString>("recorded");
        QTest::newRow("nothing stored") << QString() << QString() << u"partialFocus"_qs;
        QTest::newRow("focused, first focus after launch") << u"fullFocus"_qs << QString() << u"fullFocus"_qs;
        QTest::newRow("distracted, first focus after launch")
            << u"endEarly"_qs << QString() << u"endEarly"_qs;
        // The default is switched after the focus has started and the new one is recorded, so the
        // kind is settled at the stop and not at the start.
        QTest::newRow("changed during the focus") << u"fullFocus"_qs << u"endEarly"_qs << u"endEarly"_qs;
    }

    void focusWithoutReflectionTakesTheDefaultKind()
    {
        QFETCH(QString, atLaunch);
        QFETCH(QString, duringFocus);
        QFETCH(QString, recorded);
        MachineFixture f;
        // The fixture has already built its machine by now, so storing the default alone would
        // test a change at run time, not a launch. The app state is rebuilt from the same
        // container, which keeps the stored value, and the machine is rebuilt after it.
        if (!atLaunch.isEmpty()) {
            f.app.appState->setUserSelectedDefaultMood(*SessionTaskTypeFromString(atLaunch));
            // A new launch: the app state and the machine start from what is stored.
            f.app.make(f.container);
            f.make();
        }
        f.startFocus();
        f.advance(600);
        if (!duringFocus.isEmpty())
            f.app.appState->setUserSelectedDefaultMood(*SessionTaskTypeFromString(duringFocus));
        f.m().event(SessionEvent::stopWorking({true}));
        QCOMPARE(f.log.records.size(), 1);
        QCOMPARE(toString(f.log.records[0].type), recorded);
    }

    // Besides the default profile (25 minutes), "reading" (intention contains "read", 50 minutes).
    // With the reflection off and the reflection skipped, the ending is replayed twice; the second replay
    // finds the machine idle and records nothing more.
    void endingReplayedTwiceRecordsOnce()
    {
        MachineFixture f;
        // Must be set before the stop, which is where the setting takes effect.
        f.app.appState->setShowReflectionOnTaskEnd(false);
        f.startFocus();
        f.advance(600);
        f.log.clear();
        f.m().event(SessionEvent::stopWorking({true}));
        QVERIFY(f.state() == S::idle);
        // One stop is sent, and the whole effect list is compared, so a second record or a second
        // ENDED status from a repeated ending would fail here.
        QCOMPARE(f.log.effects.join(u' '),
                 u"hook:session_end track:AddSession record:partialFocus status:ENDED"_qs);
    }

    void initFocusDuration_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<qint64>("expected");
        // Absent, zero and negative lengths all fall back to the profile's 25 minutes: 25 * 60 =
        // 1500.
        QTest::newRow("absent") << u"Write"_qs << std::optional<qint64>() << qint64(1500);
        QTest::newRow("zero") << u"Write"_qs << std::optional<qint64>(0) << qint64(1500);
        QTest::newRow("negative") << u"Write"_qs << std::optional<qint64>(-5) << qint64(1500);
        QTest::newRow("given") << u"Write"_qs << std::optional<qint64>(600) << qint64(600);
        // "Read a paper" matches the rule "contains read" because the rule ignores case. The
        // matching profile's length then wins over the 600 seconds given: 50 * 60 = 3000.
        QTest::newRow("given, the intention switches the profile")
            << u"Read a paper"_qs << std::optional<qint64>(600) << qint64(3000);
    }

    void initFocusDuration()
    {
        QFETCH(QString, title);
        QFETCH(std::optional<qint64>, total);
        QFETCH(qint64, expected);
        MachineFixture f;
        UserSettingOptional reading;
        // In minutes, while the countdown and the status count seconds. It is the one setting this
        // profile fills in.
        reading.sessionDuration = 50;
        // Both profiles are stored together: the default one serves titles that match no
        // condition, such as "Write", and the second applies through its single intention rule.
        f.container->setProfiles(
            {SettingModelContainer::DEFAULT_PROFILE(),
             Profile{.id = u"reading"_qs,
                     .name = u"reading"_qs,
                     .condition = LogicalConditionPayload{.id = u"reading-root"_qs,
                                                          .type = LOGICAL_CONDITION_TYPE,
                                                          .logicalOperator = LogicalOperator::and_,
                                                          .conditions = {StringConditionPayload{
                                                              .id = u"reading-rule"_qs,
                                                              .type = STRING_CONDITION_TYPE,
                                                              .property = SessionQueryProperty::intention,
                                                              .matchType = MatchType::contains,
                                                              .query = u"read"_qs,
                                                              .caseSensitive = false}}},
                     .setting = reading}});
        f.startFocus(title, true, total);
        // The countdown and the last status sent must agree on the length, so both are checked
        // against the same number.
        QCOMPARE(f.m().countdownTimer().totalSecond(), double(expected));
        QCOMPARE(f.log.statuses.last().durationSecond, expected);
    }

    void initFocusTakesTheCategoryById()
    {
        MachineFixture f;
        InitFocusParams p = focus();
        // The blanks around the title must be trimmed, as the check on mainTask shows. The second
        // field selects the category by its id, which then becomes the active project.
        p.variant = InitFocusParams::Free{u"  Plan  "_qs, u"W"_qs, std::nullopt};
        p.notes = u"agenda"_qs;
        f.m().event(SessionEvent::initFocus(p));
        QCOMPARE(f.m().mainTask(), u"Plan"_qs);
        QCOMPARE(f.projects->activeProject().id, u"W"_qs);
        // The notes given at the start must reach both the reflection form and the status.
        QCOMPARE(f.m().formReflectNotes(), u"agenda"_qs);
        QCOMPARE(*f.log.statuses.last().notes, u"agenda"_qs);
        QCOMPARE(f.log.statuses.last().projectId, std::optional<QString>(u"W"_qs));
    }

    void breathingOffStartsTheFocusAtOnce()
    {
        MachineFixture f;
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting.totalBreath = 0;
        f.container->setProfiles({profile});
        // Breathing is asked for here, and the profile's zero breaths end it.
        f.startFocus(u"Write"_qs, false);
        QVERIFY(f.state() == S::session);
        // Shows that breathe is entered and left at once, not bypassed.
        QVERIFY(f.m().prevState() == S::breathe);
    }

    void focusRecordBoundaries_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("recorded");
        // A focus must last longer than 30 seconds to be recorded: 30 leaves no record, 31 leaves
        // one.
        QTest::newRow("30 s") << 30 << false;
        QTest::newRow("31 s") << 31 << true;
    }

    void focusRecordBoundaries()
    {
        QFETCH(int, seconds);
        QFETCH(bool, recorded);
        MachineFixture f;
        f.startFocus();
        f.advance(seconds);
        f.m().event(SessionEvent::stopWorking({true}));
        QCOMPARE(f.log.records.size(), recorded ? 1 : 0);
    }

    void pausesOutsideTheFocusAreNotKept()
    {
        MachineFixture f;
        f.startFocus();
        const QDateTime start = f.m().countdownTimer().startDate();
        f.advance(60);
        const QDateTime inside = f.app.clock.now();
        // A real pause, from 60 to 90 seconds after the start of the focus.
        f.m().event(SessionEvent(K::togglePauseTimer));
        f.advance(30);
        f.m().event(SessionEvent(K::togglePauseTimer));
        QCOMPARE(f.m().meta().size(), 1);
        QList<SessionMeta> meta = f.m().meta();
        // Runs from 10 seconds before the focus to 5 seconds into it. It must be dropped whole,
        // although its last five seconds overlap the focus.
        meta << SessionMeta{SessionMetaType::PAUSE, start.addSecs(-10), start.addSecs(5)};
        f.m().setMeta(meta);
        f.advance(60);
        f.m().event(SessionEvent::stopWorking({true}));
        QCOMPARE(f.log.records.size(), 1);
        QCOMPARE(f.log.records[0].meta.size(), 1);
        // The size alone would not tell which pause was kept; its start shows that it is the real
        // one.
        QCOMPARE(f.log.records[0].meta[0].startDate, inside);
    }

    // Ending a pause, by the pause key or by changing the length while paused, keeps exactly one pause and
    // first re-sends the paused focus with the pause's start and the time spent paused.
    void resumingRecordsThePauseOnce_data()
    {
        QTest::addColumn<SessionEvent>("event");
        QTest::addColumn<int>("statuses");
        // Resuming sends one status. A changed length sends a second one with the new total, hence
        // 2 in the next row.
        QTest::newRow("unpause") << SessionEvent(K::togglePauseTimer) << 1;
        QTest::newRow("+5 while paused") << SessionEvent(K::incrementTimerByFive) << 2;
    }

    void resumingRecordsThePauseOnce()
    {
        QFETCH(SessionEvent, event);
        QFETCH(int, statuses);
        MachineFixture f;
        f.startFocus();
        f.advance(60);
        const QDateTime pausedAt = f.app.clock.now();
        f.m().event(SessionEvent(K::togglePauseTimer));
        f.advance(30);
        // Without this, statuses[0] below would be the status from the start of the focus instead
        // of the first one sent on resuming.
        f.log.clear();
        f.m().event(event);
        QVERIFY(f.state() == S::session);
        QCOMPARE(f.m().meta().size(), 1);
        QCOMPARE(f.m().meta()[0].startDate, pausedAt);
        QCOMPARE(f.m().meta()[0].endDate, f.app.clock.now());
        QCOMPARE(f.log.statuses.size(), statuses);
        QCOMPARE(f.log.statuses[0].pauseDate, std::optional<QDateTime>(pausedAt));
        // The 30 seconds advanced between the pause and the resume.
        QCOMPARE(f.log.statuses[0].pauseBuffer, 30.0);
        // The last status already lists the finished pause. For a plain unpause it is also the
        // first status, so a single status carries the pause's start, its length and its entry in
        // meta.
        QCOMPARE(f.log.statuses.last().meta.size(), 1);
    }

    // The status each state re-sends; a paused focus is re-sent only while paused, reminders are cleared only
    // once idle.
    void statusOfTheCurrentState_data()
    {
        QTest::addColumn<SessionState>("from");
        QTest::addColumn<QString>("type");
        // An empty type stands for no status at all, which is what idle and onboarding give.
        QTest::newRow("idle") << S::idle << QString();
        QTest::newRow("onboarding") << S::onboarding << QString();
        QTest::newRow("breathe") << S::breathe << u"SESSION"_qs;
        QTest::newRow("session") << S::session << u"SESSION"_qs;
        QTest::newRow("session_paused") << S::session_paused << u"PAUSE_SESSION"_qs;
        QTest::newRow("session_end") << S::session_end << u"SESSION"_qs;
        QTest::newRow("session_reflect") << S::session_reflect << u"SESSION"_qs;
        QTest::newRow("rest") << S::rest << u"REST"_qs;
        QTest::newRow("rest_end") << S::rest_end << u"REST"_qs;
    }

    void statusOfTheCurrentState()
    {
        QFETCH(SessionState, from);
        QFETCH(QString, type);
        MachineFixture f(false, from != S::onboarding);
        f.reach(from);
        f.log.clear();
        const auto status = f.m().convertCurrentSessionStateToSessionStatusType(false);
        QCOMPARE(status ? status->stringifiedType() : QString(), type);
        // Both calls are made in each state, although each acts in just one of them: this one
        // sends its status while paused, the next one clears the reminders in idle.
        f.m().invalidatePausedSessionStatus(f.app.clock.now(), 5);
        f.m().clearAllScheduledSoundNotifications();
        // The log was cleared before the conversion, so this also shows that converting sends
        // nothing. The status re-sent for a paused focus has the type SESSION, not PAUSE_SESSION.
        QCOMPARE(f.log.effects,
                 from == S::session_paused ? QStringList{u"status:SESSION"_qs} : QStringList());
        QCOMPARE(f.log.side.contains(u"clearTimerNotifications"_qs), from == S::idle);
        QVERIFY(f.state() == from);
    }

    void breakRecords_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("recordedSeconds");
        // Too short to be recorded without notes; the next row shows that notes keep a break of
        // the same length.
        QTest::newRow("59 s without notes") << 60 << QString() << 0 << 0;
        QTest::newRow("59 s with notes") << 60 << u"stretch"_qs << 1 << 59;
        // 10800 seconds on the clock, but a recorded break is cut to two hours, 7200 seconds. It
        // may still go far beyond the planned 300.
        QTest::newRow("three hours") << 3 * 3600 << QString() << 1 << 7200;
    }

    // The break starts at the countdown's start plus one second, so 60 seconds on the clock are 59 recorded.
    void breakRecords()
    {
        QFETCH(int, seconds);
        QFETCH(QString, notes);
        QFETCH(int, records);
        QFETCH(int, recordedSeconds);
        MachineFixture f;
        f.m().event(SessionEvent::takeRest({}));
        // The third field holds the notes. They are sent as an update because the break is already
        // running by then.
        if (!notes.isEmpty())
            f.m().event(SessionEvent::updateActiveSession({{}, {}, notes}));
        f.advance(seconds);
        f.m().event(SessionEvent::stopWorking({false}));
        QCOMPARE(f.log.records.size(), records);
        // The short break without notes leaves the list empty, so the first record may be read
        // only when one is expected.
        if (records) {
            QCOMPARE(secondsBetween(f.log.records[0].startDate, f.log.records[0].endDate),
                     double(recordedSeconds));
            QCOMPARE(f.log.records[0].notes, notes);
        }
    }

    // A focus started from a break without notes of its own does not take over the break's notes.
    void breakNotesStayWithTheBreak()
    {
        MachineFixture f;
        f.m().event(SessionEvent::takeRest({}));
        f.m().event(SessionEvent::updateActiveSession({{}, {}, u"walked"_qs}));
        f.advance(120);
        // Starting the focus closes the break, so the break's record with its notes exists before
        // the focus has ended.
        f.startFocus();
        QCOMPARE(f.log.records.size(), 1);
        QCOMPARE(f.log.records[0].notes, u"walked"_qs);
        QCOMPARE(f.m().formReflectNotes(), QString());
        // The notes must be present and empty here. A status without notes would not compare
        // equal, unlike the ENDED status, which carries none.
        QCOMPARE(f.log.statuses.last().notes, std::optional<QString>(QString()));
        f.advance(600);
        f.m().event(SessionEvent::stopWorking({true}));
        // last() is the record of the focus; the record of the break comes before it.
        QCOMPARE(f.log.records.last().notes, QString());
    }

    void autoBreakAfterTheFocusRunsOut_data()
    {
        QTest::addColumn<bool>("reflection");
        QTest::addColumn<SessionState>("expected");
        // With the reflection on, the automatic break has to wait for it; with it off, the machine
        // goes straight into the break.
        QTest::newRow("reflection on") << true << S::session_reflect;
        QTest::newRow("reflection off") << false << S::rest;
    }

    void autoBreakAfterTheFocusRunsOut()
    {
        QFETCH(bool, reflection);
        QFETCH(SessionState, expected);
        MachineFixture f;
        f.app.appState->setAutoBreakMode(true);
        f.app.appState->setShowReflectionOnTaskEnd(reflection);
        f.startFocus();
        // One second past the 1500 of the default focus, so the countdown has run out.
        f.advance(25 * 60 + 1);
        QVERIFY2(f.state() == expected, qPrintable(toString(f.state())));
        // Expected in both rows, so the break is tracked when it is asked for, even if the machine
        // stops in the reflection first.
        QVERIFY(f.log.effects.contains(u"track:TakeABreak"_qs));
        QCOMPARE(f.instr.last.value(u"source"_qs).toString(), u"SettingAutoBreakMode"_qs);
    }

    void theEndOfABreakStartsNothing()
    {
        MachineFixture f;
        // Switched on so that the test shows the mode acts on the end of a focus and not on the
        // end of a break.
        f.app.appState->setAutoBreakMode(true);
        f.m().event(SessionEvent::takeRest({}));
        // 302 seconds, just past the 300 of the break. The further 600 seconds below show that
        // nothing starts later either.
        f.advance(5 * 60 + 2);
        QVERIFY(f.state() == S::rest_end);
        f.advance(600);
        QVERIFY(f.state() == S::rest_end);
    }

    // Each press moves the planned end by exactly five minutes in every state that takes it; an end already
    // passed moves from where it was, not from now.
    void fiveMinuteSteps_data()
    {
        QTest::addColumn<SessionState>("from");
        // The sign gives the direction and the size the number of presses: -2 means two presses of
        // minus five.
        QTest::addColumn<int>("presses");
        QTest::addColumn<qint64>("expectedTotal");
        QTest::addColumn<SessionState>("expectedState");
        QTest::newRow("focus +5") << S::session << 1 << qint64(30 * 60) << S::session;
        QTest::newRow("focus -5") << S::session << -1 << qint64(20 * 60) << S::session;
        QTest::newRow("paused focus +5") << S::session_paused << 1 << qint64(30 * 60) << S::session;
        QTest::newRow("ended focus +5") << S::session_end << 1 << qint64(30 * 60) << S::session;
        // The end moves from 1500 to 1200 seconds after the start, still further into the past, so
        // the focus stays ended.
        QTest::newRow("ended focus -5 stays ended")
            << S::session_end << -1 << qint64(20 * 60) << S::session_end;
        // The first press brings the focus back to session, the second extends it from there: 1500
        // + 300 + 300 = 2100.
        QTest::newRow("ended focus +5 twice") << S::session_end << 2 << qint64(35 * 60) << S::session;
        QTest::newRow("reflection +5") << S::session_reflect << 1 << qint64(30 * 60) << S::session;
        QTest::newRow("break +5") << S::rest << 1 << qint64(10 * 60) << S::rest;
        QTest::newRow("ended break +5") << S::rest_end << 1 << qint64(10 * 60) << S::rest;
        // The first press takes 300 down to 0 and the second must not go below it.
        QTest::newRow("ended break -5 twice stops at zero") << S::rest_end << -2 << qint64(0) << S::rest_end;
    }

    void fiveMinuteSteps()
    {
        QFETCH(SessionState, from);
        QFETCH(int, presses);
        QFETCH(qint64, expectedTotal);
        QFETCH(SessionState, expectedState);
        MachineFixture f;
        f.reach(from);
        const QDateTime start = f.m().countdownTimer().startDate();
        for (int i = 0; i < std::abs(presses); ++i)
            f.m().event(SessionEvent(presses > 0 ? K::incrementTimerByFive : K::decrementTimerByFive));
        QCOMPARE(f.m().countdownTimer().totalSecond(), double(expectedTotal));
        // Only the length changes. As the start stays fixed, a change in the total moves the
        // planned end by the same amount.
        QCOMPARE(f.m().countdownTimer().startDate(), start);
        QCOMPARE(f.log.statuses.last().durationSecond, expectedTotal);
        QVERIFY(f.state() == expectedState);
    }

    void everyStatusHasItsOwnId()
    {
        MachineFixture f;
        f.startFocus();
        f.m().event(SessionEvent(K::togglePauseTimer));
        f.m().event(SessionEvent(K::togglePauseTimer));
        f.m().event(SessionEvent(K::incrementTimerByFive));
        QStringList ids;
        for (const auto& s : f.log.statuses)
            ids << s.id;
        // The set drops duplicates, so equal sizes mean that no id was used twice.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // The machine's own id follows the status sent last and does not stay the same for the
        // whole focus.
        QCOMPARE(f.m().sessionId(), ids.last());
        // The last status sent, which here comes from the five-minute step of a focus that is
        // still running.
        const SessionStatusPayload& ended = f.log.statuses.last();
        QCOMPARE(ended.actorId, std::optional<QString>(u"this-device"_qs));
    }

    void stopSendsAnEmptyEndedStatus()
    {
        MachineFixture f;
        f.startFocus();
        f.advance(60);
        f.m().event(SessionEvent::stopWorking({true}));
        const SessionStatusPayload& ended = f.log.statuses.last();
        QCOMPARE(f.log.effects.last(), u"status:ENDED"_qs);
        // The ENDED status carries nothing over from the focus: no name, no length, no pauses, and
        // notes that are absent, not merely empty.
        QCOMPARE(ended.name, QString());
        QCOMPARE(ended.durationSecond, qint64(0));
        QVERIFY(ended.meta.isEmpty());
        QVERIFY(!ended.notes);
    }

    void requestedBreakLength_data()
    {
        QTest::addColumn<std::optional<qint64>>("requested");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("longBreakMarked");
        // Requests under 60 seconds are set aside and the usual 300 are used; from 60 on, the
        // request is taken as it is.
        QTest::newRow("59 s asks the rule") << std::optional<qint64>(59) << qint64(300) << false;
        QTest::newRow("60 s is taken") << std::optional<qint64>(60) << qint64(60) << false;
        // A break of 1200 seconds also counts as a long break, which the two shorter ones do not.
        QTest::newRow("as long as a long break") << std::optional<qint64>(1200) << qint64(1200) << true;
    }

    void requestedBreakLength()
    {
        QFETCH(std::optional<qint64>, requested);
        QFETCH(qint64, length);
        QFETCH(bool, longBreakMarked);
        MachineFixture f;
        f.m().event(SessionEvent::takeRest({std::nullopt, requested, false}));
        QCOMPARE(f.log.statuses.last().durationSecond, length);
        // The clock has not moved since the request, so a break marked as long carries exactly the
        // current time.
        QCOMPARE(f.app.appState->lastLongBreakDate() == f.app.clock.now(), longBreakMarked);
    }

    // Onboarding ends whatever the settings answer; a refused flag is logged, once.
    void aRefusedOnboardingFlagIsLoggedOnce()
    {
        // Reads as not done and refuses each save, so the machine meets the failure when it tries
        // to store the end of onboarding.
        struct Refusing final : Repository<bool>
        {
            bool get() const override { return false; }
            SaveResult save(const bool&) override { return tl::unexpected(StorageError{u"refused"_qs}); }
            bool defaultValue() const override { return false; }
        };
        MachineFixture f(false, false);
        f.reach(S::onboarding);
        // The repository is shared by the whole process, so the old one is kept. The guard puts it
        // back on leaving the test, also when a failed check returns early; otherwise later tests
        // would get the refusing one.
        const auto kept = DefaultsRepositories::onboardingRepository();
        DefaultsRepositories::setOnboardingRepository(std::make_shared<Refusing>());
        const auto restore = qScopeGuard([&kept] { DefaultsRepositories::setOnboardingRepository(kept); });
        // Accepts one such warning and fails the test if it never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"onboarding is done was not stored: refused"_qs));
        // The pattern matches any non-empty text. The expected warning is used up by
        // ignoreMessage, so a second one, or a different one, fails the test. Both lines must come
        // before the event that causes the warning.
        QTest::failOnWarning(QRegularExpression(u"."_qs));
        f.m().event(SessionEvent(K::endOnboarding));
        QVERIFY(f.state() == S::idle);
    }
};

// Supplies main(), which runs the private slots. The class is declared in a source file, so the
// code moc generates for it has to be included here, after the class; without it the program would
// not link.
QTEST_MAIN(TestMachineRows)
#include "test_machine_rows.moc"
