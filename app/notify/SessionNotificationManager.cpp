/*
 * Maps the category and action of a pressed notification button to a pair of functions, one that
 * sends a timer command and one that records it. `handleUserNotificationCenter()` gets the pair
 * from `commandFor()`, runs the first at once and the second only after the timer has reported
 * success. The timer, the instrumentation and the store are held by reference and used again when
 * a command completes, so they must outlive this object and its commands under way.
 */
#include "app/notify/SessionNotificationManager.h"

#include "app/engine/TimerCommandEvents.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/notify/types/NotificationCategories.h"
#include "platform/time/WhenFinished.h"

#include <QPromise>

namespace kairu {

namespace {

using Event = UsageInstrumentation::EventName;

const QString kSource = QStringLiteral("source");
const QString kActionSource = QStringLiteral("PushNotificationAction");
const QString kWindowTrackerSource = QStringLiteral("PushNotificationWindowTracker");

// The payload's text under `key`; none when it is missing or holds anything but text.
std::optional<QString> stringIn(const QVariantMap& payload, const QString& key)
{
    const QVariant value = payload.value(key);
    // The type is compared, not converted: a number 7 is refused and doesn't become "7". A missing
    // key gives an invalid value and fails the same test, while an empty text passes.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

SessionNotificationManager::SessionNotificationManager(AsyncSessionTimerServicable& asyncSessionTimerService,
                                                       Instrumentable& instr, SessionMachineService& store,
                                                       QObject* parent)
    : QObject(parent), m_asyncSessionTimerService(asyncSessionTimerService), m_instr(instr), m_store(store)
{
}

QFuture<void> SessionNotificationManager::handleUserNotificationCenter(const NotificationResponse& response)
{
    std::optional<Command> command = commandFor(response);
    // A button without a command is not an error: nothing is sent or recorded, and the finished
    // future lets the caller go on at once.
    if (!command)
        return QtFuture::makeReadyFuture();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Starts the command and hands `report` to the callback, since the local `command` is gone by
    // the time a slow timer answers. `run` and `report` are separate members, so moving one
    // doesn't disturb the call of the other.
    whenFinished(command->run(), this,
                 [done, report = std::move(command->report)](const QFuture<SessionCommandResult>& result) {
                     // A refused command is dropped: the button belonged to a state the timer has left.
                     if (result.resultCount() > 0 && result.result().has_value())
                         report();
                     // Also reached after a refused command or one without a result; otherwise
                     // whoever awaits this future would be stuck.
                     done->finish();
                 });
    return done->future();
}

// Looks an action up only within its own category, because several categories offer buttons of the
// same name, such as `FinishSession` for a running and a paused session. A known category with an
// action it doesn't list falls through to the empty result at the end. Nothing is sent here: the
// returned functions do the work when called.
std::optional<SessionNotificationManager::Command>
SessionNotificationManager::commandFor(const NotificationResponse& response)
{
    namespace C = AppNotificationCategory;
    const QString& category = response.categoryIdentifier;
    const QString& action = response.actionIdentifier;
    // Names the service itself, not a local object, so lambdas that capture it by reference stay
    // valid after this method has returned.
    auto& timer = m_asyncSessionTimerService;
    if (category == C::Idle::identifier()) {
        if (action == C::Idle::Actions::StartSessionFromWindowTracker::identifier())
            return startFromWindowTracker(response.userInfo);
    } else if (category == C::Session::identifier()) {
        namespace A = C::Session::Actions;
        if (action == A::StartBreak::identifier())
            return Command{[&timer] {
                               return timer.startBreak(TakeRestParams{std::nullopt, std::nullopt, true});
                           },
                           track(Event::TakeABreak)};
        if (action == A::AbandonSession::identifier())
            return abandon();
        if (action == A::FinishSession::identifier())
            return stopWorking();
        if (action == A::RepeatSession::identifier())
            return Command{[&timer] { return timer.repeatSession(); }, track(Event::RepeatSession)};
        if (action == A::IncrementFiveMinute::identifier())
            return extendByFive();
    } else if (category == C::SessionEnding::identifier()) {
        if (action == C::SessionEnding::Actions::IncrementFiveMinute::identifier())
            return extendByFive();
    } else if (category == C::SessionPause::identifier()) {
        namespace A = C::SessionPause::Actions;
        if (action == A::ContinueSession::identifier())
            return continueFromPause();
        if (action == A::FinishSession::identifier())
            return stopWorking();
    } else if (category == C::Rest::identifier()) {
        namespace A = C::Rest::Actions;
        if (action == A::StartSession::identifier())
            return startAfterBreak();
        if (action == A::AbandonRest::identifier())
            return abandon();
        // Finishing a break uses the same command and the same event as finishing a session.
        if (action == A::FinishRest::identifier())
            return stopWorking();
        if (action == A::IncrementFiveMinute::identifier())
            return extendByFive();
    }
    return std::nullopt;
}

std::optional<SessionNotificationManager::Command>
SessionNotificationManager::startFromWindowTracker(const QVariantMap& payload)
{
    const std::optional<QString> intention = stringIn(payload, QStringLiteral("intention"));
    const std::optional<QString> projectId = stringIn(payload, QStringLiteral("projectId"));
    // Intention and project are both required, the notes are optional: a payload with an intention
    // but no "projectId" starts nothing, whereas missing notes are simply passed on as none.
    if (!intention || !projectId)
        return std::nullopt;
    const StartSessionParams params{
        StartSessionParams::Variant::free,          intention, projectId, std::nullopt, std::nullopt,
        stringIn(payload, QStringLiteral("notes")), false};
    auto& timer = m_asyncSessionTimerService;
    // `params` is captured by value because the local ends with this method, before the command is
    // run.
    return Command{[&timer, params] { return timer.startSession(params); },
                   [this] {
                       // Names the window tracker as the source, where `track()` would put the
                       // general notification action.
                       m_instr.track(Event::StartSession, {{kSource, kWindowTrackerSource}});
                   }};
}

// Only the title is carried over into the new session; the project and the notes are left empty.
SessionNotificationManager::Command SessionNotificationManager::startAfterBreak()
{
    // The title is read when the button is pressed: the intention of the session before the break.
    return Command{[this] {
                       return m_asyncSessionTimerService.startSession(
                           StartSessionParams{StartSessionParams::Variant::free, m_store.mainTask(),
                                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, false});
                   },
                   track(Event::StartSession)};
}

// Shared by the session, session-ending and break buttons. Both possible events are passed along
// with the store, and since the report runs after the command, the choice rests on the state at
// that time.
SessionNotificationManager::Command SessionNotificationManager::extendByFive()
{
    return Command{[this] { return m_asyncSessionTimerService.incrementBy5(); },
                   [this] {
                       // The event follows the state the command left: a focus period's or a break's.
                       trackFiveMinutes(m_instr, SessionCommandResult{}, m_store, Event::IncrementSessionBy,
                                        Event::IncrementBreakBy, {{kSource, kActionSource}});
                   }};
}

SessionNotificationManager::Command SessionNotificationManager::continueFromPause()
{
    return Command{[this] { return m_asyncSessionTimerService.togglePause(); },
                   [this] {
                       // The command is a toggle and can go either way, so `enabled` is read from
                       // the store after it has succeeded: false once the session runs again, true
                       // if the toggle has paused it.
                       m_instr.track(
                           Event::PauseSession,
                           {{kSource, kActionSource},
                            {QStringLiteral("enabled"), m_store.state() == SessionState::session_paused}});
                   }};
}

SessionNotificationManager::Command SessionNotificationManager::stopWorking()
{
    return Command{[this] { return m_asyncSessionTimerService.stopWorking(StopWorkingParams{true}); },
                   track(Event::StopWorking)};
}

SessionNotificationManager::Command SessionNotificationManager::abandon()
{
    return Command{[this] { return m_asyncSessionTimerService.abandonSession(); },
                   track(Event::AbandonSession)};
}

// Sends nothing by itself: it builds the function that `handleUserNotificationCenter()` calls
// after a successful command. The event is captured by value, so one method serves different
// commands.
std::function<void()> SessionNotificationManager::track(Event event)
{
    return [this, event] { m_instr.track(event, {{kSource, kActionSource}}); };
}

} // namespace kairu
