/*
 * Drives the mini player's view model through its commands, state tests, titles, blinking,
 * popovers, reflection and text editing. A test makes its own MiniPlayerFixture, brings the
 * session into a state, calls the model and then compares what arrived elsewhere: calls recorded
 * by the timer, reported events, window titles and the contents of the session store. The session
 * state is set either with reach() or startFocus(), or with a direct transition() on the store
 * where only the state matters. Time moves only when a test advances it, so deadlines and delays
 * are checked to the exact millisecond without waiting.
 */
#include "MiniPlayerFixture.h"

#include "app/design/Palette.h"
#include "app/main/RenderPauses.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/model/date/DurationText.h"
#include "app/shell/types/MainWindowTitle.h"
#include "app/shell/types/SessionWindowManagable.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// Registered so that the tables can carry these types as columns.
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::MainMenuSelector)

namespace {

// The window's frames as the mini player asks for them, in order.
class FrameLog final : public SessionWindowManagable
{
public:
    // A frame request is logged under its own name, so a test can compare the whole sequence. The
    // order matters, since a frame has to be saved before the next one replaces it.
    void setStandardWindowFrame() override { calls << u"setStandardWindowFrame"_qs; }
    void setMinimizedWindowFrame() override { calls << u"setMinimizedWindowFrame"_qs; }
    // The style calls are left out of the log, so the expected lists contain frame calls alone.
    void setMinimizedWindowStyle() override {}
    void setStandardWindowStyle() override {}
    void setWindowFrameToSetting() override { calls << u"setWindowFrameToSetting"_qs; }
    void setWindowFrameFromSetting() override { calls << u"setWindowFrameFromSetting"_qs; }
    void saveStandardWindowFrame() override { calls << u"saveStandardWindowFrame"_qs; }
    void saveMinimizedWindowFrame() override { calls << u"saveMinimizedWindowFrame"_qs; }
    // Keeps the form without logging it. getSessionWindowState() returns the value saved last, so
    // the log acts as a window that remembers whether it is minimised.
    void saveSessionWindowState(SessionWindowState value) override { state = value; }
    SessionWindowState getSessionWindowState() override { return state; }

    QStringList calls;
    // Starts in the standard form, so the first toggle of a test goes to the mini player.
    SessionWindowState state = SessionWindowState::standard;
};

} // namespace

namespace {

using S = SessionState;
using Command = std::function<void(MiniPlayerViewModel&)>;

// Lets the table rows name a command by a plain string. A name that is not a key would yield an
// empty function, and calling that throws, so a new row needs its entry here.
const QMap<QString, Command>& commands()
{
    static const QMap<QString, Command> table{
        {"startSession", [](MiniPlayerViewModel& m) { m.startSession(QStringLiteral("Write")); }},
        {"stopWorking", [](MiniPlayerViewModel& m) { m.stopWorking(); }},
        {"takeBreak",
         [](MiniPlayerViewModel& m) {
             m.takeBreak(TakeRestParams{QStringLiteral("Tea"), 600, false});
         }},
        {"abandonSession", [](MiniPlayerViewModel& m) { m.abandonSession(); }},
        {"skipBreathe", [](MiniPlayerViewModel& m) { m.skipBreathe(); }},
        {"incrementBy5", [](MiniPlayerViewModel& m) { m.incrementBy5(); }},
        {"decrementBy5", [](MiniPlayerViewModel& m) { m.decrementBy5(); }},
    };
    return table;
}

// The names of the state tests that hold.
QStringList stateTests(const MiniPlayerViewModel& m)
{
    // The order of this list is the order of the names returned, so the expected lists in the
    // table must follow it. Several tests may hold at once: a paused session is "session",
    // "paused", "sessionOrIdle" and "running".
    const QList<std::pair<const char*, bool>> tests{{"sessionWithoutPause", m.isSessionWithoutPause()},
                                                    {"session", m.isSession()},
                                                    {"paused", m.isPaused()},
                                                    {"rest", m.isRest()},
                                                    {"breathe", m.isBreathe()},
                                                    {"sessionReflect", m.isSessionReflect()},
                                                    {"sessionEnd", m.isSessionEnd()},
                                                    {"restEnd", m.isRestEnd()},
                                                    {"idle", m.isIdleState()},
                                                    {"sessionOrIdle", m.isSessionOrIdle()},
                                                    {"running", m.isRunning()}};
    QStringList holding;
    for (const auto& [name, holds] : tests)
        if (holds)
            holding << QString::fromLatin1(name);
    return holding;
}

} // namespace

// The slots share only the translations installed at the start. Everything else lives in a fixture
// local to the slot, so rows cannot influence one another.
class TestMiniPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The English texts, so a key shown instead of a text, or a text looked up as a key, would show.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }

    // Each command goes to the timer service; only one that happened is reported, with the wire's own names.
    void commandsReportWhatHappened_data()
    {
        // A refused command still reaches the timer, so "call" is filled in while "events" is
        // empty. This separates asking from reporting.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("start") << "startSession" << false << "startSession"
                               << QStringList{"StartSession {source: MiniPlayer}"};
        QTest::newRow("start refused") << "startSession" << true << "startSession" << QStringList{};
        QTest::newRow("stop") << "stopWorking" << false << "stopWorking"
                              << QStringList{"StopWorking {source: MiniPlayer}"};
        // The model's command and the timer's call differ in name here: takeBreak() arrives as
        // "startBreak".
        QTest::newRow("break") << "takeBreak" << false << "startBreak"
                               << QStringList{"TakeABreak {source: MiniPlayer}"};
        QTest::newRow("break refused") << "takeBreak" << true << "startBreak" << QStringList{};
        QTest::newRow("abandon") << "abandonSession" << false << "abandonSession"
                                 << QStringList{"AbandonSession {source: MiniPlayer}"};
        QTest::newRow("skip breathing is not reported")
            << "skipBreathe" << false << "skipBreathe" << QStringList{};
        QTest::newRow("+5") << "incrementBy5" << false << "incrementBy5"
                            << QStringList{"IncrementSessionBy {minute: 5, source: MiniPlayer}"};
        // Reported as a break decrement, in a focus too.
        QTest::newRow("-5") << "decrementBy5" << false << "decrementBy5"
                            << QStringList{"DecrementBreakBy {minute: 5, source: MiniPlayer}"};
        QTest::newRow("-5 refused") << "decrementBy5" << true << "decrementBy5" << QStringList{};
    }

    void commandsReportWhatHappened()
    {
        QFETCH(QString, command);
        QFETCH(bool, refuse);
        QFETCH(QString, call);
        QFETCH(QStringList, events);
        MiniPlayerFixture f;
        f.machine.reach(S::session);
        // Set only once the session is running, so the refusal concerns the command under test and
        // not the preparation.
        f.timer.refuse = refuse;
        commands()[command](f.m());
        // Compares the whole list, so a second call or a call left over from the preparation would
        // fail the row.
        QCOMPARE(f.timer.calls, QStringList{call});
        QCOMPARE(f.events(), events);
        // The text form of an event shows "5" for other number types too, so the type of the value
        // is checked separately. Refused rows have no event to look at and are skipped.
        if (!f.instr.events.isEmpty() && command.endsWith(QStringLiteral("By5")))
            QCOMPARE(f.instr.events.first().second.value(QStringLiteral("minute")).typeId(), QMetaType::Int);
    }

    // "enabled" says whether the session runs after the toggle.
    void pauseToggleReportsTheStateAfter()
    {
        // Two toggles that succeed give "enabled: false" on pausing and "enabled: true" on
        // resuming. The third is refused, so the list must still have two events.
        MiniPlayerFixture f;
        f.machine.reach(S::session);
        f.m().togglePlayPause();
        QVERIFY(f.store().state() == S::session_paused);
        f.m().togglePlayPause();
        QVERIFY(f.store().state() == S::session);
        f.timer.refuse = true;
        f.m().togglePlayPause();
        QCOMPARE(f.events(), (QStringList{"PauseSession {enabled: false, source: MiniPlayer}",
                                          "PauseSession {enabled: true, source: MiniPlayer}"}));
    }

    void startUsesTheIdleChoices_data()
    {
        QTest::addColumn<bool>("todoEnabled");
        QTest::newRow("free") << false;
        QTest::newRow("todo") << true;
    }

    void startUsesTheIdleChoices()
    {
        QFETCH(bool, todoEnabled);
        MiniPlayerFixture f;
        f.machine.flags.setTodoEnabled(todoEnabled);
        // The three choices of the idle screen: the project "W", 2700 seconds, which is 45
        // minutes, and a task name. They have to come out unchanged in the start parameters.
        f.machine.projects->setActiveProject(f.machine.projects->getProjectFromProjectId(u"W"_qs).value());
        f.machine.dial.updateTotalSecond(2700, BaseType::session);
        f.machine.dial.setTaskName(u"Draft"_qs);
        f.m().mainButtonAction();
        // Checked before it is dereferenced below, so a start that never came fails here and does
        // not crash the test.
        QVERIFY(f.timer.lastStart);
        const StartSessionParams& p = *f.timer.lastStart;
        QVERIFY(p.variant ==
                (todoEnabled ? StartSessionParams::Variant::todo : StartSessionParams::Variant::free));
        QCOMPARE(p.title, std::optional(u"Draft"_qs));
        QCOMPARE(p.projectId, std::optional(u"W"_qs));
        // The project travels by its id; name and notes stay unset, which is different from being
        // empty.
        QCOMPARE(p.projectName, std::nullopt);
        QCOMPARE(p.durationSecond, std::optional<qint64>(2700));
        QCOMPARE(p.notes, std::nullopt);
        QCOMPARE(p.skipBreathe, false);
    }

    // One button has three effects. It starts a focus when idle or in a break, starts a break from
    // a running or ended session, and resumes a paused one. In the remaining rows it must do
    // nothing.
    void mainButtonByState_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("idle") << S::idle << QStringList{"startSession"};
        QTest::newRow("session") << S::session << QStringList{"startBreak"};
        QTest::newRow("session_end") << S::session_end << QStringList{"startBreak"};
        QTest::newRow("session_paused") << S::session_paused << QStringList{"togglePause"};
        QTest::newRow("rest") << S::rest << QStringList{"startSession"};
        QTest::newRow("rest_end") << S::rest_end << QStringList{"startSession"};
        QTest::newRow("breathe") << S::breathe << QStringList{};
        QTest::newRow("onboarding") << S::onboarding << QStringList{};
        QTest::newRow("onboarding_notification") << S::onboarding_notification << QStringList{};
        QTest::newRow("onboarding_reminder") << S::onboarding_reminder << QStringList{};
    }

    void mainButtonByState()
    {
        QFETCH(SessionState, state);
        QFETCH(QStringList, calls);
        MiniPlayerFixture f;
        // Gives the store a main task before the state is set. The rest rows need it, since they
        // compare the next focus's title with that task.
        f.machine.startFocus(u"Write"_qs);
        f.store().transition(state);
        // Cleared after the preparation; from here on the test looks only at which call arrives
        // and with what arguments.
        f.timer.machine = nullptr;
        f.m().mainButtonAction();
        QCOMPARE(f.timer.calls, calls);
        // A break taken out of a session names neither a title nor a length, unlike one chosen on
        // the idle dial.
        if (calls == QStringList{"startBreak"})
            QVERIFY(f.timer.lastBreak == (TakeRestParams{std::nullopt, std::nullopt, false}));
        // After a break the next focus is named after the main task.
        if (isRest(state))
            QCOMPARE(f.timer.lastStart->title, std::optional(f.store().mainTask()));
    }

    // On the idle screen a break chosen on the dial starts as a break of that length.
    void idleBreakStartsABreak()
    {
        MiniPlayerFixture f;
        // The kind given with the time makes the dial mean a break: 600 seconds with
        // BaseType::rest instead of a focus of that length.
        f.machine.dial.updateTotalSecond(600, BaseType::rest);
        f.machine.dial.setTaskName(u"Walk"_qs);
        QVERIFY(f.m().isTryingToStartABreak());
        f.m().mainButtonAction();
        QCOMPARE(f.timer.calls, QStringList{"startBreak"});
        // Here the name and the length from the dial are passed on, where a break out of a session
        // leaves both unset.
        QVERIFY(f.timer.lastBreak == (TakeRestParams{u"Walk"_qs, 600, false}));
    }

    // The rows fix which tests overlap, since callers may rely on the wider ones. An ended session
    // still counts as a session and as running, an ended break still counts as a rest, and
    // breathing and reflecting count as neither.
    void stateTestsOverEveryState_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<QStringList>("holding");
        QTest::newRow("onboarding") << S::onboarding << QStringList{};
        QTest::newRow("idle") << S::idle << QStringList{"idle", "sessionOrIdle"};
        QTest::newRow("breathe") << S::breathe << QStringList{"breathe"};
        QTest::newRow("session") << S::session
                                 << QStringList{"sessionWithoutPause", "session", "sessionOrIdle", "running"};
        QTest::newRow("session_paused")
            << S::session_paused << QStringList{"session", "paused", "sessionOrIdle", "running"};
        QTest::newRow("session_end") << S::session_end
                                     << QStringList{"sessionWithoutPause", "session", "sessionEnd",
                                                    "sessionOrIdle", "running"};
        QTest::newRow("session_reflect") << S::session_reflect << QStringList{"sessionReflect"};
        QTest::newRow("rest") << S::rest << QStringList{"rest", "running"};
        QTest::newRow("rest_end") << S::rest_end << QStringList{"rest", "restEnd", "running"};
        QTest::newRow("onboarding_notification") << S::onboarding_notification << QStringList{};
        QTest::newRow("onboarding_reminder") << S::onboarding_reminder << QStringList{};
    }

    void stateTestsOverEveryState()
    {
        QFETCH(SessionState, state);
        QFETCH(QStringList, holding);
        MiniPlayerFixture f;
        // Sets the state directly on the store, so that states with no short way to them can be
        // tested as well.
        f.store().transition(state);
        QCOMPARE(stateTests(f.m()), holding);
    }

    void titleKeyByState_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<QString>("key");
        QTest::newRow("idle") << S::idle << "$whats_your_focus";
        QTest::newRow("session") << S::session << "$session";
        QTest::newRow("session_paused") << S::session_paused << "$session_paused";
        QTest::newRow("session_end") << S::session_end << "$session_ended";
        QTest::newRow("rest") << S::rest << "$taking_a_break";
        QTest::newRow("rest_end") << S::rest_end << "$break_ended";
        // The remaining states have no title of their own. Their key is empty, and the rows take
        // their names from the state's text.
        for (S s : {S::onboarding, S::breathe, S::session_reflect, S::onboarding_notification,
                    S::onboarding_reminder})
            QTest::newRow(qPrintable(toString(s))) << s << "";
    }

    void titleKeyByState()
    {
        QFETCH(SessionState, state);
        QFETCH(QString, key);
        // A static function, so the mapping is tested without a fixture.
        QCOMPARE(MiniPlayerViewModel::getWindowTitleBySessionState(state).key, key);
    }

    // The title follows the state only while the window is the mini player; back in the standard form it is
    // the standard window's title.
    void titlesOnlyWhileMinimised()
    {
        MiniPlayerFixture f;
        f.machine.startFocus();
        f.store().transition(S::session_paused);
        // The change to the paused state came while the window had its standard form, so no title
        // may have been set.
        QVERIFY(f.windowManager->titles.isEmpty());

        // Switching sets the title for the state at that moment, which accounts for the first of
        // the four titles. The three transitions after it give one each, and breathing and
        // reflecting give an empty one.
        f.m().toggleMiniPlayerWindow();
        QVERIFY(f.windowForm() == SessionWindowState::minimized);
        QVERIFY(f.m().isMiniPlayerWindow());
        f.store().transition(S::session);
        f.store().transition(S::breathe);
        f.store().transition(S::session_reflect);
        QCOMPARE(f.windowManager->titles,
                 (QStringList{localizedString(u"$session_paused"_qs), localizedString(u"$session"_qs),
                              QString(), QString()}));

        // Cleared so that the next comparison holds only what the switch back sets.
        f.windowManager->titles.clear();
        // Set by hand to show that returning to the standard form turns it off again.
        f.appState().setTemporarilyDisableKeyboardShortcut(true);
        f.m().toggleMiniPlayerWindow();
        QVERIFY(f.windowForm() == SessionWindowState::standard);
        QCOMPARE(f.windowManager->titles, QStringList{standardMainWindowTitle()});
        // One activation for each of the two switches, to the mini player and back.
        QCOMPARE(f.machine.app.log.count(u"activate"_qs), 2);
        QCOMPARE(f.appState().temporarilyDisableKeyboardShortcut(), false);
        // In the standard form a change of state must not touch the title, so the count stays at
        // 1.
        f.store().transition(S::session);
        QCOMPARE(f.windowManager->titles.size(), 1);
    }

    void minimisingLeavesSettingsAsAnyWayDoes_data()
    {
        QTest::addColumn<MainMenuSelector>("menu");
        QTest::addColumn<QStringList>("frameCalls");
        QTest::addColumn<QStringList>("backFrameCalls");
        QTest::newRow("from the timer")
            << MainMenuSelector::Main() << QStringList{"saveStandardWindowFrame", "setMinimizedWindowFrame"}
            << QStringList{"saveMinimizedWindowFrame", "setStandardWindowFrame"};
        // The frame Settings widened goes back first, so the width it took is not kept as the standard one;
        // back from the mini player, Settings is widened again.
        QTest::newRow("from Settings")
            << MainMenuSelector::Settings(PreferenceMenu::General)
            << QStringList{"setWindowFrameFromSetting", "saveStandardWindowFrame", "setMinimizedWindowFrame"}
            << QStringList{"saveMinimizedWindowFrame", "setStandardWindowFrame", "setWindowFrameToSetting"};
    }

    void minimisingLeavesSettingsAsAnyWayDoes()
    {
        QFETCH(MainMenuSelector, menu);
        QFETCH(QStringList, frameCalls);
        QFETCH(QStringList, backFrameCalls);
        MiniPlayerFixture f;
        const auto frames = std::make_shared<FrameLog>();
        // Takes the place of the fixture's window manager, as this test needs the sequence of
        // frame calls. The shared pointer lets the test go on reading the log after handing it
        // over.
        f.appState().setSessionWindowManager(frames);
        f.appState().navigateToActiveMenu(menu);
        // Going to Settings may already have asked for frames. Those calls are dropped so that the
        // list starts with the switch.
        frames->calls.clear();
        f.m().toggleMiniPlayerWindow();
        QVERIFY(frames->state == SessionWindowState::minimized);
        QCOMPARE(frames->calls, frameCalls);
        // Emptied again, so the way back is compared on its own and not together with the way in.
        frames->calls.clear();
        f.m().toggleMiniPlayerWindow();
        QVERIFY(frames->state == SessionWindowState::standard);
        QCOMPARE(frames->calls, backFrameCalls);
    }

    // Six ticks of a sixth of a second after the switch into the mini player, ending hidden at opacity 0.
    void frameBlinksSixTimes()
    {
        MiniPlayerFixture f;
        QList<double> opacities;
        // Connected before the switch, because the reset to 0 happens within the switch itself.
        connect(f.model.get(), &MiniPlayerViewModel::blinkingOpacityChanged,
                [&](double opacity) { opacities << opacity; });
        f.m().toggleMiniPlayerWindow();
        QCOMPARE(opacities, QList<double>{0.0}); // the reset before the blink
        QVERIFY(f.m().isBlinking());
        // Drops the reset, so that the list below holds only the blink.
        opacities.clear();
        f.advanceMs(MiniPlayerViewModel::BLINK_INTERVAL.count());
        QVERIFY(f.m().showBlinkingFrame());
        f.advanceMs(5 * MiniPlayerViewModel::BLINK_INTERVAL.count());
        // Odd ticks show the frame at 0.5 and even ticks hide it at 0, which makes six values for
        // six ticks. The seventh value is the reset at the end, sent although the opacity is 0
        // already.
        QCOMPARE(opacities, (QList<double>{0.5, 0, 0.5, 0, 0.5, 0, 0}));
        QVERIFY(!f.m().showBlinkingFrame());
        QCOMPARE(f.m().blinkingOpacity(), 0.0);
        // The tick counter goes back to 0 as well, so the next blink has its full six ticks.
        QCOMPARE(f.m().currentBlinkingTime(), 0);
        QVERIFY(!f.m().isBlinking());
        // Time for about six more ticks; a timer left running would add to the list.
        f.advanceMs(1000);
        QCOMPARE(opacities.size(), 7);
    }

    // A switch during a blink restarts it; a switch back to the standard form stops it.
    void switchingResetsTheBlink()
    {
        MiniPlayerFixture f;
        f.m().toggleMiniPlayerWindow();
        // Stops halfway, after three of six ticks, so the switch back meets a running blink.
        f.advanceMs(3 * MiniPlayerViewModel::BLINK_INTERVAL.count());
        QCOMPARE(f.m().currentBlinkingTime(), 3);
        f.m().toggleMiniPlayerWindow();
        QVERIFY(!f.m().isBlinking());
        QVERIFY(!f.m().showBlinkingFrame());
        // Long enough for the rest of the blink. The counter staying at 0 shows that the timer
        // stopped and was not merely reset.
        f.advanceMs(1000);
        QCOMPARE(f.m().currentBlinkingTime(), 0);
    }

    // Switching popovers closes the first at once and opens the second 0.15 s later.
    void popoverSwitchPassesThroughNone()
    {
        MiniPlayerFixture f;
        // With no popover open there is nothing to close first, so this one opens without the
        // delay.
        f.m().setActivePopover(MiniPlayerViewModel::PopoverToggle::project);
        QCOMPARE(f.m().activePopover(), std::optional(MiniPlayerViewModel::PopoverToggle::project));
        f.m().setActivePopover(MiniPlayerViewModel::PopoverToggle::notes);
        QVERIFY(!f.m().activePopover());
        // Tests both sides of the limit: after 149 ms there is still no popover, and one
        // millisecond more makes the 150 and opens it.
        f.advanceMs(149);
        QVERIFY(!f.m().activePopover());
        f.advanceMs(1);
        QCOMPARE(f.m().activePopover(), std::optional(MiniPlayerViewModel::PopoverToggle::notes));

        // A choice made while a switch waits wins over it.
        f.m().setActivePopover(MiniPlayerViewModel::PopoverToggle::intention);
        // The notes were closed by the request for the intention, so no popover is open now and
        // the project can open at once.
        f.m().setActivePopover(MiniPlayerViewModel::PopoverToggle::project);
        // Far beyond the 150 ms. If the waiting switch to the intention were still alive, it would
        // have replaced the project by now.
        f.advanceMs(1000);
        QCOMPARE(f.m().activePopover(), std::optional(MiniPlayerViewModel::PopoverToggle::project));
    }

    // A binding reports true only while its own popover is open, and writing to it can close that
    // popover but not open it.
    void popoverBindingReadsAndCloses()
    {
        MiniPlayerFixture f;
        const auto notes = f.m().createIsActiveBindingFor(MiniPlayerViewModel::PopoverToggle::notes);
        QVERIFY(!notes.get());
        // Writing true has no effect; popovers are opened through setActivePopover() alone.
        notes.set(true);
        QVERIFY(!f.m().activePopover());
        f.m().setActivePopover(MiniPlayerViewModel::PopoverToggle::notes);
        QVERIFY(notes.get());
        QVERIFY(!f.m().createIsActiveBindingFor(MiniPlayerViewModel::PopoverToggle::project).get());
        // The binding's own popover is open, so here false does close it.
        notes.set(false);
        QVERIFY(!f.m().activePopover());
        f.m().setActivePopover(MiniPlayerViewModel::PopoverToggle::intention);
        // Another popover's binding leaves the open one alone.
        notes.set(false);
        QCOMPARE(f.m().activePopover(), std::optional(MiniPlayerViewModel::PopoverToggle::intention));
        // Leaving the view closes whichever popover is open, here the intention.
        f.m().onDisappear();
        QVERIFY(!f.m().activePopover());
    }

    // The time before the automatic submission depends on where the change to the reflection came
    // from: 60 seconds for this device and 120 for another one.
    void reflectionDeadlineByDevice_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<qint64>("deadline");
        QTest::newRow("started here") << "this-device" << qint64(60);
        QTest::newRow("started elsewhere") << "other-device" << qint64(120);
    }

    // Opening the reflection and every keystroke push the automatic submission back.
    void reflectionDeadlineByDevice()
    {
        QFETCH(QString, origin);
        QFETCH(qint64, deadline);
        MiniPlayerFixture f;
        f.machine.startFocus();
        // The second argument names the device that caused the change; the deadline is derived
        // from it.
        f.store().transition(S::session_reflect, origin);
        f.m().initReflectionModel();
        // The test clock stands still between advances, so the deadline can be compared exactly
        // with the moment of opening.
        const QDateTime opened = f.machine.app.clock.now();
        QCOMPARE(f.reflection.autoSubmitAt(), opened.addSecs(deadline));
        QVERIFY(f.reflection.isTimerRunning());
        f.advanceMs(30'000);
        // Typing after 30 seconds restarts the full span from that moment. The deadline moves to
        // 90 seconds after opening for this device and to 150 for the other.
        f.m().setReflectionText(u"Felt"_qs);
        QCOMPARE(f.reflection.now(), opened.addSecs(30));
        QCOMPARE(f.reflection.autoSubmitAt(), opened.addSecs(30 + deadline));
        // The progress runs against a minute whatever the deadline.
        QCOMPARE(f.m().normalizedProgress(), 1 - double(deadline) / 60);
    }

    // Once the deadline passes the reflection is submitted: with no event waiting, as a break.
    void deadlineSubmitsTheReflection()
    {
        MiniPlayerFixture f;
        f.machine.startFocus();
        // Lets the session last 600 seconds, so the pause from second 60 to second 120 lies within
        // it and passes the bounds check on submission.
        f.machine.advance(600);
        f.store().transition(S::session_reflect);
        f.m().initReflectionModel();
        f.m().setReflectionText(u"Felt good"_qs);
        const QDateTime start = f.machine.countdown->startDate();
        f.reflection.setPauses({{start.addSecs(60), start.addSecs(120)}});
        // Lands exactly on the deadline, where nothing is sent yet. The submission follows on the
        // next second, once the deadline has passed.
        f.advanceMs(60'000);
        QVERIFY(f.timer.calls.isEmpty());
        f.advanceMs(1000);
        QCOMPARE(f.timer.calls, QStringList{"startBreak"});
        QVERIFY(f.timer.lastBreak == (TakeRestParams{std::nullopt, std::nullopt, false}));
        // The pauses edited in the reflection are written to the session as its meta entries.
        QCOMPARE(f.store().meta(),
                 (QList<SessionMeta>{{SessionMetaType::PAUSE, start.addSecs(60), start.addSecs(120)}}));
        // Submitting also sets the session's end, and its mood falls back to the user's default
        // because none was picked here.
        QVERIFY(f.store().endDate());
        QVERIFY(f.store().sessionTaskType() == f.appState().userSelectedDefaultMood());
        // Closed after the submission.
        QCOMPARE(f.m().reflectionText(), QString());
        QVERIFY(!f.reflection.isTimerRunning());
        // Five more seconds must not bring a second submission, which would start another break.
        f.advanceMs(5000);
        QCOMPARE(f.timer.calls.size(), 1);
    }

    // A reflection after "stop" sends that stop again, now with the notes.
    void submitSendsTheWaitingEvent()
    {
        MiniPlayerFixture f;
        // Unlike a bare transition(), this way into the reflection leaves an event waiting in the
        // store. The check below makes sure of that, as the test would otherwise follow the break
        // path.
        f.machine.reach(S::session_reflect);
        QVERIFY(f.store().formReflectSubmitEvent());
        f.m().initReflectionModel();
        f.m().setReflectionText(u"Felt good"_qs);
        f.m().mainButtonAction();
        // The waiting event is sent without a call to the timer, so the effects show in the
        // store's state and in the session log.
        QVERIFY(f.timer.calls.isEmpty());
        QVERIFY(f.store().state() != S::session_reflect);
        // Checked first because last() must not be called on an empty list.
        QVERIFY(!f.machine.log.records.isEmpty());
        QCOMPARE(f.machine.log.records.last().notes, u"Felt good"_qs);
        QVERIFY(!f.reflection.isTimerRunning());
    }

    // A pause outside the session stops the submission silently; the reflection stays open and tries again
    // every second once its deadline has passed.
    void pauseOutsideTheSessionStopsTheSubmit()
    {
        MiniPlayerFixture f;
        f.machine.startFocus();
        f.machine.advance(600);
        f.store().transition(S::session_reflect);
        f.m().initReflectionModel();
        f.m().setReflectionText(u"Notes"_qs);
        const QDateTime start = f.machine.countdown->startDate();
        // Begins 30 seconds before the session did, which puts it out of bounds.
        f.reflection.setPauses({{start.addSecs(-30), start.addSecs(60)}});
        // The button takes the same check as the automatic submission, so pressing it sends
        // nothing either.
        f.m().mainButtonAction();
        // Passes the 60-second deadline and several of the retries that follow, and none may get
        // through.
        f.advanceMs(65'000);
        QVERIFY(f.timer.calls.isEmpty());
        QVERIFY(f.store().state() == S::session_reflect);
        // The check comes before the pauses are stored, so a rejected submission leaves no entry
        // behind.
        QVERIFY(f.store().meta().isEmpty());
        QCOMPARE(f.m().reflectionText(), u"Notes"_qs);
        QVERIFY(f.reflection.isTimerRunning());

        // Moved inside the session. No button is pressed after this; the next retry, one second
        // later, has to succeed by itself.
        f.reflection.setPauses({{start.addSecs(30), start.addSecs(60)}});
        f.advanceMs(1000);
        QCOMPARE(f.timer.calls, QStringList{"startBreak"});
    }

    void pauseBounds_data()
    {
        // Milliseconds from the session's start; the session lasts 100 s.
        QTest::addColumn<qint64>("pauseStart");
        // The two ends are treated differently. The start allows no slack, so -1 ms is already
        // outside, while the end allows one second, with 101 000 ms still inside and 101 001 ms
        // outside.
        QTest::addColumn<qint64>("pauseEnd");
        QTest::addColumn<bool>("outside");
        QTest::newRow("inside") << qint64(10'000) << qint64(50'000) << false;
        QTest::newRow("from the start") << qint64(0) << qint64(50'000) << false;
        QTest::newRow("before the start") << qint64(-1000) << qint64(50'000) << true;
        QTest::newRow("a millisecond before the start") << qint64(-1) << qint64(50'000) << true;
        QTest::newRow("a second past the end") << qint64(10'000) << qint64(101'000) << false;
        // Together with the row for 101 500 ms this shows that the overrun is not cut or rounded
        // to whole seconds.
        QTest::newRow("half a second past the end") << qint64(10'000) << qint64(100'500) << false;
        QTest::newRow("a second and a half past") << qint64(10'000) << qint64(101'500) << true;
        QTest::newRow("a second and a millisecond past") << qint64(10'000) << qint64(101'001) << true;
        QTest::newRow("more than a second past") << qint64(10'000) << qint64(102'000) << true;
    }

    void pauseBounds()
    {
        QFETCH(qint64, pauseStart);
        QFETCH(qint64, pauseEnd);
        QFETCH(bool, outside);
        // A fixed instant in UTC, so the result does not depend on the time or the zone in which
        // the test runs.
        const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        const QList<RenderPauses::PauseTuple> pauses{{start.addMSecs(pauseStart), start.addMSecs(pauseEnd)}};
        QCOMPARE(RenderPauses::hasPauseOutsideBound(pauses, start, start.addSecs(100)), outside);
        // The first pause outside decides, whatever comes before it.
        const QList<RenderPauses::PauseTuple> behindAnInsideOne{{start.addSecs(1), start.addSecs(2)},
                                                                pauses.first()};
        QCOMPARE(RenderPauses::hasPauseOutsideBound(behindAnInsideOne, start, start.addSecs(100)), outside);
        // With no pauses there is none that could lie outside, so an empty list is accepted.
        QVERIFY(!RenderPauses::hasPauseOutsideBound({}, start, start.addSecs(100)));
    }

    void backToTheSessionFromTheReflection()
    {
        MiniPlayerFixture f;
        f.machine.startFocus();
        // Starts as a reflection from another device, so that the change of origin on the way back
        // can be seen.
        f.store().transition(S::session_reflect, u"other-device"_qs);
        f.m().initReflectionModel();
        f.m().setReflectionText(u"Half way"_qs);
        f.m().transitionToSessionFromReflection();
        QVERIFY(f.store().state() == S::session);
        // The draft is kept in the store, so it is there when the reflection opens again.
        QCOMPARE(f.store().formReflectNotes(), u"Half way"_qs);
        // The return was made here, and this device becomes the origin of the state.
        QCOMPARE(f.store().originActorId(), u"this-device"_qs);
        QVERIFY(!f.reflection.isTimerRunning());
    }

    // The background sound switch is reported only while a timer runs, with the value before the flip.
    void backgroundSoundSwitch_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<bool>("reported");
        // The switch works in the idle state as well; only the report is missing.
        QTest::newRow("idle") << S::idle << false;
        QTest::newRow("session") << S::session << true;
        QTest::newRow("rest_end") << S::rest_end << true;
    }

    void backgroundSoundSwitch()
    {
        QFETCH(SessionState, state);
        QFETCH(bool, reported);
        MiniPlayerFixture f;
        f.store().transition(state);
        // Starts from on, so the toggle gives off while the event still says "enabled: true", the
        // value before the flip.
        f.appState().setPlayBackgroundNoiseOnSession(true);
        f.m().toggleBackgroundSound();
        QCOMPARE(f.appState().playBackgroundNoiseOnSession(), false);
        QCOMPARE(
            f.events(),
            reported
                ? QStringList{"SetBackgroundSound {enabled: true, source: MiniPlayerWorkingToggleButton}"}
                : QStringList{});
        // The sound is a setting of the app, so the timer must not be called for it.
        QVERIFY(f.timer.calls.isEmpty());
    }

    void taskTexts_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::addColumn<QString>("intention");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("withCategory");
        // The dash stands for an empty text. Text made only of blanks is not empty before
        // trimming, so it ends up as an empty string and not as a dash.
        QTest::newRow("idle, none") << true << ""
                                    << "—"
                                    << "General";
        QTest::newRow("idle, blanks") << true << "  "
                                      << ""
                                      << "General";
        QTest::newRow("idle, trimmed") << true << " Plan \n"
                                       << "Plan"
                                       << "General";
        // The project's name and the trimmed intention are joined as "General: Write". Without an
        // intention the name stands alone, with no colon.
        QTest::newRow("running") << false << "  Write  "
                                 << "Write"
                                 << "General: Write";
        QTest::newRow("running, none") << false << ""
                                       << "—"
                                       << "General";
    }

    // The intention is shown as text, never looked up as a translation key.
    void taskTexts()
    {
        QFETCH(bool, idle);
        QFETCH(QString, intention);
        QFETCH(QString, display);
        QFETCH(QString, withCategory);
        MiniPlayerFixture f;
        if (idle) {
            f.machine.dial.setTaskName(intention);
        } else {
            f.machine.startFocus(intention);
            // Puts the raw intention, blanks included, into the running session, so the trimming
            // seen below is the model's own.
            f.store().updateFreeActiveSession({intention, std::nullopt, std::nullopt});
        }
        QCOMPARE(f.m().currentTaskDisplay(), display);
        // The idle rows fill this column too, but it is compared only for a running session.
        if (!idle)
            QCOMPARE(f.m().normalizeTaskNameAndProjectName(), withCategory);
        // Looks like one of the translation keys. Only the idle rows compare it, since it is
        // written to the dial, and the dial is what they show.
        f.machine.dial.setTaskName(u"$session_paused"_qs);
        if (idle)
            QCOMPARE(f.m().currentTaskDisplay(), u"$session_paused"_qs);
    }

    void clockAndProgress()
    {
        MiniPlayerFixture f;
        f.machine.dial.updateTotalSecond(2700, BaseType::session);
        // While idle the clock shows the time on the dial; once a session runs it shows the
        // countdown's remaining time.
        QCOMPARE(f.m().clockString(), kairu::clockString(qint64(2700)));
        f.machine.reach(S::session);
        QCOMPARE(f.m().clockString(), f.machine.countdown->secondRemainingDisplay());
        f.store().transition(S::breathe);
        // Breathing has no countdown to show, so the progress is 0 and the clock is an empty text.
        QCOMPARE(f.m().normalizedProgress(), 0.0);
        QCOMPARE(f.m().clockString(), QString());
    }

    // Editing from the mini player writes the idle screen while idle and the running session otherwise.
    void intentionAndCategoryEditing()
    {
        MiniPlayerFixture f;
        const Project work = f.machine.projects->getProjectFromProjectId(u"W"_qs).value();
        f.m().handleSubmitTaskName(u"Plan"_qs);
        QCOMPARE(f.machine.dial.taskName(), u"Plan"_qs);
        // A suggestion carries a text and a project, and both are taken over in one step.
        f.m().handleSubmitTaskSuggestion({u"Read"_qs, work});
        QCOMPARE(f.machine.dial.taskName(), u"Read"_qs);
        QCOMPARE(f.machine.projects->activeProject().id, u"W"_qs);

        f.machine.startFocus(u"Write"_qs);
        f.m().handleSubmitTaskName(u"Edit"_qs);
        // A session is running now, so the edit goes to the store's main task.
        QCOMPARE(f.store().mainTask(), u"Edit"_qs);
        // Copies the running task back to the dial, which the edit before did not have to change.
        f.m().invalidateTaskName();
        QCOMPARE(f.machine.dial.taskName(), u"Edit"_qs);

        // Back to the default project, as "W" is still active from the suggestion and the click
        // below would otherwise change nothing visible.
        f.machine.projects->setActiveProject(Project::makeDefault());
        f.m().setActivePopover(MiniPlayerViewModel::PopoverToggle::project);
        // The call returns a handler, which is then called with the project. It sets the project
        // and closes the popover that offered it.
        f.m().handleProjectSuggestionClick(true)(work);
        QCOMPARE(f.machine.projects->activeProject().id, u"W"_qs);
        QVERIFY(!f.m().activePopover());
    }

    // The state affects the corner radius alone: 0 when idle or in a session, 3 once the session
    // has ended or a break is on. Padding and colours stay the same.
    void inputStylingByState_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<double>("cornerRadius");
        QTest::newRow("idle") << S::idle << 0.0;
        QTest::newRow("session") << S::session << 0.0;
        QTest::newRow("session_end") << S::session_end << 3.0;
        QTest::newRow("rest") << S::rest << 3.0;
        QTest::newRow("rest_end") << S::rest_end << 3.0;
    }

    void inputStylingByState()
    {
        QFETCH(SessionState, state);
        QFETCH(double, cornerRadius);
        MiniPlayerFixture f;
        f.store().transition(state);
        const TypeaheadInputStyling styling = f.m().getInputStyling();
        QCOMPARE(styling.cornerRadius, cornerRadius);
        QCOMPARE(styling.paddingHorizontal, 2.0);
        QCOMPARE(styling.paddingVertical, 2.0);
        QVERIFY(styling.backgroundColor == DSWhite());
        QVERIFY(styling.borderColor == DSInput());
        // The input may grow without limit, which is expressed as an infinite width.
        QVERIFY(std::isinf(styling.maxWidth));
    }

    void activeColorIsTheThemes()
    {
        MiniPlayerFixture f;
        const Project work = f.machine.projects->getProjectFromProjectId(u"W"_qs).value();
        f.machine.projects->setActiveProject(work);
        // The theme and the project have to agree, so changing the active project must reach the
        // theme as well.
        QVERIFY(f.m().activeColor() == f.theme.activeColor());
        QVERIFY(f.m().activeColor() == work.color());
        QCOMPARE(f.m().getActiveProject().id, u"W"_qs);
    }

    // Any published change of the model or of the services it mirrors reaches its observers.
    void changesOfMirroredServicesAreRepublished()
    {
        MiniPlayerFixture f;
        QSignalSpy spy(f.model.get(), &MiniPlayerViewModel::changed);
        f.appState().setAutoBreakMode(true);
        // One setting may publish more than one change, so only a lower bound is asked for. The
        // count taken after it is the base for the exact check.
        QVERIFY(spy.count() >= 1);
        const int afterAppState = spy.count();
        f.machine.dial.setTaskName(u"X"_qs);
        f.m().toggleContextMenuActive();
        // One signal for the dial, which the model mirrors, and one for the model's own context
        // menu flag.
        QCOMPARE(spy.count(), afterAppState + 2);
        QVERIFY(f.m().contextMenuActive());
        QVERIFY(!f.m().isNotAutoBreakMode());
    }
};

// Runs with a QCoreApplication and no windows, so the tests need no display. It exists before
// initTestCase() runs, which installs the translations on it.
QTEST_GUILESS_MAIN(TestMiniPlayer)
#include "test_miniplayer.moc"
