/*
 * Runs the menu's commands against the app's services. A timer command goes to the timer service
 * first, and its result decides whether a usage event is tracked. The calendar commands work the
 * other way round: they track first and then zoom, with no result to check. Navigation and support
 * links track nothing here. The session machine supplies the state these steps depend on, so
 * whether it is read before or after a command matters.
 */
#include "app/shell/AppDelegateCommands.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/engine/SessionStateProvidable.h"
#include "app/main/IdleViewModel.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/main/types/NavigationManagable.h"
#include "app/engine/TimerCommandEvents.h"

namespace kairu {

namespace {
using Event = UsageInstrumentation::EventName;
using Source = UsageInstrumentation::Source;

// A map with one entry, so it can serve as an event's whole properties or be merged into others.
QVariantMap sourceProperty(Source source)
{
    return {{QStringLiteral("source"), toString(source)}};
}
} // namespace

// Most services are held as references, so the objects behind them must outlive this one; the
// support links and the link opener are stored here.
AppDelegateCommands::AppDelegateCommands(Services services) : m_services(std::move(services)) {}

StartSessionParams AppDelegateCommands::startSessionParams() const
{
    // Read before the command: a start from a break takes the machine's own length.
    const SessionState state = m_services.sessionMachine.state();
    // The duration is filled in just for a state outside restPossibleStates(); otherwise it keeps
    // the params' own default. The title is taken from the idle screen in both cases.
    StartSessionParams params;
    params.variant = StartSessionParams::Variant::free;
    params.title = m_services.idleViewModel.taskName();
    if (!restPossibleStates().contains(state))
        params.durationSecond = m_services.idleViewModel.totalSecond();
    params.skipBreathe = false;
    return params;
}

void AppDelegateCommands::startSession()
{
    reportIfHappened(m_services.sessionTimerService.startSession(startSessionParams()), Event::StartSession);
}

void AppDelegateCommands::stopWorking()
{
    reportIfHappened(m_services.sessionTimerService.stopWorking(StopWorkingParams{false}),
                     Event::StopWorking);
}

void AppDelegateCommands::repeatSession()
{
    reportIfHappened(m_services.sessionTimerService.repeatSession(), Event::RepeatSession);
}

void AppDelegateCommands::startBreak()
{
    reportIfHappened(
        m_services.sessionTimerService.startBreak(TakeRestParams{std::nullopt, std::nullopt, false}),
        Event::TakeABreak);
}

void AppDelegateCommands::abandonSession()
{
    reportIfHappened(m_services.sessionTimerService.abandonSession(), Event::AbandonSession);
}

void AppDelegateCommands::togglePauseTimer()
{
    // The toggle has to run before the state is read, since "enabled" describes the outcome: a
    // session that has just been paused reports true, a resumed one false. When the command is
    // refused the value is computed too, but reportIfHappened drops it.
    const SessionCommandResult result = m_services.sessionTimerService.togglePause();
    const bool paused = m_services.sessionMachine.state() == SessionState::session_paused;
    reportIfHappened(result, Event::PauseSession, {{QStringLiteral("enabled"), paused}});
}

void AppDelegateCommands::incrementBy5()
{
    // The command runs while the arguments are evaluated, so the session machine passed on by
    // reportFiveMinutes already reflects the change.
    reportFiveMinutes(m_services.sessionTimerService.incrementBy5(), Event::IncrementSessionBy,
                      Event::IncrementBreakBy);
}

void AppDelegateCommands::decrementBy5()
{
    reportFiveMinutes(m_services.sessionTimerService.decrementBy5(), Event::DecrementSessionBy,
                      Event::DecrementBreakBy);
}

void AppDelegateCommands::magnifyDailyCalendar(Trigger trigger)
{
    // Tracked whether or not the zoom then changes anything. A trigger other than the key counts
    // as the menu bar.
    m_services.instr.track(Event::MagnifyCalendar,
                           sourceProperty(trigger == Trigger::key ? Source::KeyboardShortcutMagnifyCalendar
                                                                  : Source::MenuBarMagnifyCalendar));
    m_services.calendarStateManager.magnify();
}

void AppDelegateCommands::demagnifyDailyCalendar(Trigger trigger)
{
    m_services.instr.track(Event::DemagnifyCalendar,
                           sourceProperty(trigger == Trigger::key ? Source::KeyboardShortcutDemagnifyCalendar
                                                                  : Source::MenuBarDemagnifyCalendar));
    m_services.calendarStateManager.demagnify();
}

void AppDelegateCommands::openPreferences()
{
    m_services.navigationManager.navigateToActiveMenu(MainMenuSelector::Settings(PreferenceMenu::General));
}

void AppDelegateCommands::openAnalytics()
{
    m_services.navigationManager.navigateToActiveMenu(MainMenuSelector::Analytics());
}

void AppDelegateCommands::macOpenURL(const QString& title)
{
    // The title is all that identifies a link, so it must be the same text the menu item was
    // given.
    if (const auto item = supportItemTitled(m_services.supportItems, title))
        m_services.openURL(item->url);
}

void AppDelegateCommands::reportIfHappened(const SessionCommandResult& result, Event event,
                                           QVariantMap properties)
{
    if (!result)
        return;
    // Merging replaces an entry with the same key, so a "source" passed by a caller would lose to
    // this one. For the pause command, {"enabled": true} becomes {"enabled": true, "source":
    // "MenubarContextButton"}.
    properties.insert(sourceProperty(Source::MenubarContextButton));
    m_services.instr.track(event, properties);
}

void AppDelegateCommands::reportFiveMinutes(const SessionCommandResult& result, Event focusEvent,
                                            Event breakEvent)
{
    trackFiveMinutes(m_services.instr, result, m_services.sessionMachine, focusEvent, breakEvent);
}

} // namespace kairu
