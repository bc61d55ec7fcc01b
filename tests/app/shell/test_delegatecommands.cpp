/*
 * Tests the menu's commands against fakes: a command goes to the timer service, the fake answers
 * and may move the session machine to a new state, and the command then reports an event or stays
 * silent. CommandsFixture wires the fakes to one AppDelegateCommands, so a test sets the state
 * before and after, runs a command, and compares the recorded calls, parameters and events.
 * Calendar zoom, navigation and support links are checked through the same fixture, though they
 * bypass the timer. Each test or data row builds its own fixture, so nothing carries over between
 * them.
 */
#include "app/calendar/CalendarStateFixture.h"
#include "app/calendar/CalendarStateManager.h"
#include "app/engine/SessionStateProvidable.h"
#include "app/main/IdleViewModel.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/main/types/NavigationManagable.h"
#include "app/shell/AppDelegateCommands.h"
#include "app/store/SessionTaskManager.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QtTest>

using namespace kairu;
using Event = UsageInstrumentation::EventName;
using Trigger = MenuCommandResponder::Trigger;

// Lets QVariant hold the state, which addColumn and QFETCH need for the data tables below.
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// Accepts or refuses every command and moves the state as the test says; remembers what it was asked.
class FakeTimerService final : public SessionTimerServicable
{
public:
    using SessionTimerServicable::startBreak;
    using SessionTimerServicable::stopWorking;

    // Keeps a reference to the machine, which must outlive the fake; the commands under test
    // observe that same machine.
    explicit FakeTimerService(MockSessionProvider& machine) : m_machine(machine) {}

    SessionCommandResult startSession(const StartSessionParams& params) override
    {
        // Parameters are recorded before answer() decides, so a refused command still shows what
        // it was given.
        starts << params;
        return answer(u"startSession"_qs);
    }
    SessionCommandResult startPreviousSession() override { return answer(u"startPreviousSession"_qs); }
    SessionCommandResult stopWorking(const StopWorkingParams& payload) override
    {
        stops << payload;
        return answer(u"stopWorking"_qs);
    }
    SessionCommandResult abandonSession() override { return answer(u"abandonSession"_qs); }
    SessionCommandResult incrementBy5() override { return answer(u"incrementBy5"_qs); }
    SessionCommandResult decrementBy5() override { return answer(u"decrementBy5"_qs); }
    SessionCommandResult repeatSession() override { return answer(u"repeatSession"_qs); }
    SessionCommandResult updateActiveSession(const UpdateActiveSessionParams&) override
    {
        return answer(u"updateActiveSession"_qs);
    }
    SessionCommandResult skipBreathe() override { return answer(u"skipBreathe"_qs); }
    SessionCommandResult startBreak(const TakeRestParams& payload) override
    {
        breaks << payload;
        return answer(u"startBreak"_qs);
    }
    SessionCommandResult togglePause() override { return answer(u"togglePause"_qs); }

    // Checked before stateAfter, so with both set a command is refused and the machine stays where
    // it was.
    bool refuse = false;
    // When empty, a command succeeds and leaves the machine's state alone.
    std::optional<SessionState> stateAfter;
    QStringList calls;
    QList<StartSessionParams> starts;
    QList<StopWorkingParams> stops;
    QList<TakeRestParams> breaks;

private:
    // Common end of each command: logs the name, then either refuses or moves the machine and
    // returns success. The state changes before the call returns, so the caller sees the new state
    // as soon as it has its result.
    SessionCommandResult answer(const QString& call)
    {
        calls << call;
        if (refuse)
            return tl::make_unexpected(SessionTransitionError::general());
        if (stateAfter)
            m_machine.setState(*stateAfter);
        return {};
    }
    MockSessionProvider& m_machine;
};

class RecordingNavigation final : public NavigationManagable
{
public:
    void navigateToActiveMenu(const MainMenuSelector& menu) override { destinations << menu; }
    QList<MainMenuSelector> destinations;
};

// Members are built top to bottom and destroyed in reverse. Each is declared after the ones it
// refers to, and commands comes last because it uses nearly all the others; moving it up would
// bind it to objects not yet built.
struct CommandsFixture
{
    ManualClock clock;
    ManualScheduler scheduler{clock};
    MockSessionProvider machine;
    FakeTimerService timer{machine};
    RecordingInstrumentation instr;
    IdleViewModel idle{scheduler};
    test::CalendarStateFixture calendarFixture;
    CalendarStateManager& calendar = calendarFixture.make();
    RecordingNavigation navigation;
    QStringList opened;
    // Both link groups carry $support_docs, with different addresses, so a test can tell which
    // group is searched first. The last argument stands in for opening a link: it only appends the
    // address to opened.
    AppDelegateCommands commands{
        {timer,
         instr,
         machine,
         idle,
         calendar,
         navigation,
         {{{u"$support_docs"_qs, {}, {}, std::nullopt, u"https://example.org/docs"_qs},
           {u"$support_mail"_qs, {}, {}, std::nullopt, u"mailto:help@example.org"_qs}},
          {{u"$support_docs"_qs, {}, {}, std::nullopt, u"https://example.org/other"_qs}}},
         [this](const QString& url) { opened << url; }}};

    // The commands by name, as the delegate runs them.
    void run(const QString& command)
    {
        // Can be static because it holds pointers to member functions and no object; the fixture's
        // own commands are passed in with the call below.
        static const QHash<QString, std::function<void(AppDelegateCommands&)>> table{
            {u"startSession"_qs, &AppDelegateCommands::startSession},
            {u"stopWorking"_qs, &AppDelegateCommands::stopWorking},
            {u"repeatSession"_qs, &AppDelegateCommands::repeatSession},
            {u"startBreak"_qs, &AppDelegateCommands::startBreak},
            {u"abandonSession"_qs, &AppDelegateCommands::abandonSession},
            {u"togglePauseTimer"_qs, &AppDelegateCommands::togglePauseTimer},
            {u"incrementBy5"_qs, &AppDelegateCommands::incrementBy5},
            {u"decrementBy5"_qs, &AppDelegateCommands::decrementBy5}};
        // The name must be in the table. For another one value() gives an empty std::function, and
        // calling that throws std::bad_function_call.
        table.value(command)(commands);
    }

    // The recorded events as "Name key=value,…", properties in key order.
    QStringList events() const
    {
        QStringList lines;
        for (const auto& [name, properties] : instr.events) {
            QStringList parts;
            for (auto it = properties.cbegin(); it != properties.cend(); ++it)
                parts << it.key() + u'=' + it.value().toString();
            // An event without properties would end in the space after its name; trimmed() removes
            // it, so expected texts need no trailing blank.
            lines << QString(toString(name) + u' ' + parts.join(u',')).trimmed();
        }
        return lines;
    }
};

} // namespace

class TestDelegateCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each timer command, the state the machine is in after it, and the event it reports.
    void timerCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<SessionState>("stateAfter");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("event"); // empty: none
        using S = SessionState;
        const QString menu = u"source=MenubarContextButton"_qs;
        QTest::newRow("start") << u"startSession"_qs << S::session << u"startSession"_qs
                               << u"StartSession "_qs + menu;
        QTest::newRow("finish") << u"stopWorking"_qs << S::session_reflect << u"stopWorking"_qs
                                << u"StopWorking "_qs + menu;
        QTest::newRow("repeat") << u"repeatSession"_qs << S::session << u"repeatSession"_qs
                                << u"RepeatSession "_qs + menu;
        QTest::newRow("break") << u"startBreak"_qs << S::rest << u"startBreak"_qs << u"TakeABreak "_qs + menu;
        QTest::newRow("abandon") << u"abandonSession"_qs << S::idle << u"abandonSession"_qs
                                 << u"AbandonSession "_qs + menu;
        // The same command gives both values of enabled, chosen by the state after the toggle:
        // session_paused reports true, session reports false.
        QTest::newRow("pause") << u"togglePauseTimer"_qs << S::session_paused << u"togglePause"_qs
                               << u"PauseSession enabled=true,"_qs + menu;
        QTest::newRow("resume") << u"togglePauseTimer"_qs << S::session << u"togglePause"_qs
                                << u"PauseSession enabled=false,"_qs + menu;
        // The +5 and -5 rows show that the state after the command picks the event: session,
        // paused, ended and reflecting count as a session, rest and rest_end as a break.
        QTest::newRow("+5 in a session")
            << u"incrementBy5"_qs << S::session << u"incrementBy5"_qs << u"IncrementSessionBy minutes=5"_qs;
        QTest::newRow("+5 paused") << u"incrementBy5"_qs << S::session_paused << u"incrementBy5"_qs
                                   << u"IncrementSessionBy minutes=5"_qs;
        QTest::newRow("+5 at the end") << u"incrementBy5"_qs << S::session_end << u"incrementBy5"_qs
                                       << u"IncrementSessionBy minutes=5"_qs;
        QTest::newRow("+5 reflecting") << u"incrementBy5"_qs << S::session_reflect << u"incrementBy5"_qs
                                       << u"IncrementSessionBy minutes=5"_qs;
        QTest::newRow("+5 in a break")
            << u"incrementBy5"_qs << S::rest << u"incrementBy5"_qs << u"IncrementBreakBy minutes=5"_qs;
        // An empty event does not mean an idle command: the timer is still called, but a state
        // that is neither session nor break has no event to report.
        QTest::newRow("+5 idle") << u"incrementBy5"_qs << S::idle << u"incrementBy5"_qs << u""_qs;
        QTest::newRow("+5 breathing") << u"incrementBy5"_qs << S::breathe << u"incrementBy5"_qs << u""_qs;
        QTest::newRow("-5 in a session")
            << u"decrementBy5"_qs << S::session << u"decrementBy5"_qs << u"DecrementSessionBy minutes=5"_qs;
        QTest::newRow("-5 after a break")
            << u"decrementBy5"_qs << S::rest_end << u"decrementBy5"_qs << u"DecrementBreakBy minutes=5"_qs;
        QTest::newRow("-5 onboarding") << u"decrementBy5"_qs << S::onboarding << u"decrementBy5"_qs << u""_qs;
    }
    void timerCommands()
    {
        QFETCH(QString, command);
        QFETCH(SessionState, stateAfter);
        QFETCH(QString, call);
        QFETCH(QString, event);
        CommandsFixture f;
        // Each row starts in session, so a difference between rows with the same command can only
        // come from stateAfter. "+5 in a break", for example, begins in session, moves to rest,
        // and must report IncrementBreakBy.
        f.machine.setState(SessionState::session);
        f.timer.stateAfter = stateAfter;
        f.run(command);
        // Comparing the whole list also catches a command that calls the timer twice or calls a
        // second method.
        QCOMPARE(f.timer.calls, QStringList{call});
        QCOMPARE(f.events(), event.isEmpty() ? QStringList() : QStringList{event});
    }

    // Whatever the command, a refusal reports nothing.
    void refusedCommandsReportNothing_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command : {"startSession", "stopWorking", "repeatSession", "startBreak",
                                    "abandonSession", "togglePauseTimer", "incrementBy5", "decrementBy5"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void refusedCommandsReportNothing()
    {
        QFETCH(QString, command);
        CommandsFixture f;
        f.machine.setState(SessionState::session);
        f.timer.refuse = true;
        f.run(command);
        // The fake logs the call before refusing, so a size of 1 proves that the command reached
        // the timer and that the silence comes from the refusal.
        QCOMPARE(f.timer.calls.size(), 1);
        QVERIFY(f.instr.events.isEmpty());
    }

    // The idle screen's intention always; its duration only when no break runs before the command.
    void startParameters_data()
    {
        QTest::addColumn<SessionState>("stateBefore");
        QTest::addColumn<bool>("withDuration");
        QTest::newRow("idle") << SessionState::idle << true;
        QTest::newRow("a session ended") << SessionState::session_end << true;
        QTest::newRow("in a break") << SessionState::rest << false;
        QTest::newRow("after a break") << SessionState::rest_end << false;
    }
    void startParameters()
    {
        QFETCH(SessionState, stateBefore);
        QFETCH(bool, withDuration);
        CommandsFixture f;
        f.idle.setTaskName(u"Write"_qs);
        // 45 minutes, set on the idle screen in each row, so a row without duration shows that the
        // command left it out, not that there was none to send.
        f.idle.updateTotalSecond(2700, BaseType::session);
        // The fake moves the machine from this state to breathe while it answers. In the "in a
        // break" row, a command that looked at the state too late would find breathe instead of
        // rest and could send 2700.
        f.machine.setState(stateBefore);
        f.timer.stateAfter = SessionState::breathe; // the state after must not count
        f.commands.startSession();
        // Fields not set below keep their defaults, so the comparison also fails if the command
        // fills in one the test does not expect.
        StartSessionParams expected;
        expected.title = u"Write"_qs;
        if (withDuration)
            expected.durationSecond = 2700;
        QCOMPARE(f.timer.starts, QList<StartSessionParams>{expected});
    }

    void stopAndBreakParameters()
    {
        CommandsFixture f;
        f.commands.stopWorking();
        f.commands.startBreak();
        // Whole lists are compared, which pins the number of calls as well as each argument.
        QCOMPARE(f.timer.stops, QList<StopWorkingParams>{StopWorkingParams{false}});
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(f.timer.breaks, (QList<TakeRestParams>{TakeRestParams{std::nullopt, std::nullopt, false}}));
    }

    // The source says how the command was given; the zoom moves a step within its bounds.
    void calendarZoom()
    {
        CommandsFixture f;
        f.commands.magnifyDailyCalendar(Trigger::key);
        f.commands.magnifyDailyCalendar(Trigger::pointer);
        // Both steps have taken effect by now, one from the key and one from the pointer, so the
        // trigger changes only the reported source.
        QCOMPARE(f.calendar.calendarMagnification(), 1.5);
        f.commands.demagnifyDailyCalendar(Trigger::key);
        f.commands.demagnifyDailyCalendar(Trigger::pointer);
        QCOMPARE(f.events(), (QStringList{u"MagnifyCalendar source=KeyboardShortcutMagnifyCalendar"_qs,
                                          u"MagnifyCalendar source=MenuBarMagnifyCalendar"_qs,
                                          u"DemagnifyCalendar source=KeyboardShortcutDemagnifyCalendar"_qs,
                                          u"DemagnifyCalendar source=MenuBarDemagnifyCalendar"_qs}));
        // Twelve steps are enough to reach the upper bound from here, and twelve more to cross the
        // whole range downwards. The zoom must stop exactly on each bound, however many steps
        // remain.
        for (int i = 0; i < 12; ++i)
            f.commands.magnifyDailyCalendar(Trigger::pointer);
        QCOMPARE(f.calendar.calendarMagnification(), CalendarStateManager::MAX_ZOOM);
        for (int i = 0; i < 12; ++i)
            f.commands.demagnifyDailyCalendar(Trigger::pointer);
        QCOMPARE(f.calendar.calendarMagnification(), CalendarStateManager::MIN_ZOOM);
    }

    void destinations()
    {
        CommandsFixture f;
        f.commands.openPreferences();
        f.commands.openAnalytics();
        QCOMPARE(f.navigation.destinations,
                 (QList<MainMenuSelector>{MainMenuSelector::Settings(PreferenceMenu::General),
                                          MainMenuSelector::Analytics()}));
        // Opening a destination reports no event, unlike the timer and zoom commands.
        QVERIFY(f.instr.events.isEmpty());
    }

    // The first link with the title, in group order; a title no link has opens nothing.
    void supportLinks()
    {
        CommandsFixture f;
        // Asked for first though it stands second in its group, so the expected order below is the
        // order of the calls, not of the links.
        f.commands.macOpenURL(u"$support_mail"_qs);
        f.commands.macOpenURL(u"$support_docs"_qs);
        f.commands.macOpenURL(u"Something else"_qs);
        // A null title matches no link either, so four calls leave only two opened addresses.
        f.commands.macOpenURL(QString());
        QCOMPARE(f.opened, (QStringList{u"mailto:help@example.org"_qs, u"https://example.org/docs"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestDelegateCommands)
#include "test_delegatecommands.moc"
