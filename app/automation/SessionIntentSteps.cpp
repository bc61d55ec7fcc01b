/*
 * Turns a timer-service command into an intent's answer. The public steps mostly differ in what
 * they hand to run(): the command, the event, its properties and the dialog. run() asks the
 * provider for the services before the command and again after its answer, so the callbacks for
 * event, properties and dialog see the state the command left. syncWithServer() goes round this
 * path, and cancelled() supplies the answer when the context is already gone.
 */
#include "app/automation/SessionIntentSteps.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/session/TaskNormalizer.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskQueryServiceable.h"
#include "app/sync/types/KairuSyncable.h"
#include "platform/time/WhenFinished.h"

#include <QObject>
#include <QPromise>

namespace kairu {

namespace {

QVariantMap withAppShortcutSource(QVariantMap properties)
{
    // insert() replaces an existing key, so a "source" among the given properties is overwritten.
    properties.insert(QStringLiteral("source"), toString(UsageInstrumentation::Source::AppShortcut));
    return properties;
}

} // namespace

SessionIntentSteps::SessionIntentSteps(AppIntentServicesProvider services, QObject* context)
    : m_services(std::move(services)), m_context(context)
{
}

QFuture<IntentOutcome> SessionIntentSteps::run(Command command, UsageInstrumentation::EventName event,
                                               std::function<QVariantMap(AppIntentServices&)> properties,
                                               std::function<LocalizedKey(AppIntentServices&)> dialog)
{
    // The fixed event becomes a chooser that always has a value, so a successful command is always
    // recorded.
    return run(std::move(command), EventAfter([event](AppIntentServices&) { return event; }),
               std::move(properties), std::move(dialog));
}

QFuture<IntentOutcome> SessionIntentSteps::run(Command command, EventAfter event,
                                               std::function<QVariantMap(AppIntentServices&)> properties,
                                               std::function<LocalizedKey(AppIntentServices&)> dialog)
{
    // The QPointer turns null when the context is destroyed; the command is then not issued at
    // all.
    if (!m_context)
        return cancelled();
    AppIntentServices services = m_services();
    // The continuation holds copies and not `this`, so this object may be gone by the time the
    // command answers.
    return whenAnswered(command(services.asyncSessionTimerService), m_context.get(),
                        [provider = m_services, event, properties = std::move(properties),
                         dialog = std::move(dialog)](const SessionCommandResult& result) -> IntentOutcome {
                            // Returning here comes before the tracking, which keeps refused
                            // commands out of the usage events.
                            if (!result)
                                return tl::unexpected(IntentError(result.error()));
                            AppIntentServices after = provider();
                            // No event skips the recording but still answers the dialog.
                            // `properties` may be an empty function, and then only "source" is
                            // recorded; `dialog` has no such check and must be callable.
                            if (const auto name = event(after))
                                after.instr.track(*name, withAppShortcutSource(properties ? properties(after)
                                                                                          : QVariantMap()));
                            return IntentResult{dialog(after), {}};
                        });
}

QFuture<IntentOutcome> SessionIntentSteps::startSession(const StartSessionParams& params,
                                                        std::function<QString(AppIntentServices&)> name)
{
    return run([params](AsyncSessionTimerServicable& timer) { return timer.startSession(params); },
               UsageInstrumentation::EventName::StartSession, {},
               [name = std::move(name)](AppIntentServices& services) {
                   // `name` is called only once the start has succeeded, so it can read what the
                   // engine filled in.
                   return LocalizedKey{QStringLiteral("$started %1"), {name(services)}};
               });
}

QFuture<IntentOutcome> SessionIntentSteps::startRecentSession(bool skipBreathe)
{
    std::optional<SessionTaskViewStruct> recent = m_services().sessionTaskQueryService.getLastSession();
    StartSessionParams params;
    if (!recent) {
        // The engine fills a start with nothing given from what it holds now, so the name is read after.
        params.skipBreathe = true;
        return startSession(params, [](AppIntentServices& services) {
            return TaskNormalizer::normalizeTaskNameAndProjectName(
                services.sessionMachine.mainTask(), std::nullopt,
                services.projectService.activeProject().title);
        });
    }
    params.title = recent->name;
    params.projectId = recent->project.id;
    params.skipBreathe = skipBreathe;
    // The name is taken from the stored session before the command runs, so the answer names the
    // session that was asked for.
    return startSession(params, [name = recent->displayedName()](AppIntentServices&) { return name; });
}

QFuture<IntentOutcome> SessionIntentSteps::togglePause()
{
    // Read after the command, so it tells the new state. A pause is recorded as PauseSession with
    // "enabled" true, a resume as the same event with "enabled" false, and the dialog follows the
    // same test.
    const auto paused = [](AppIntentServices& services) {
        return services.sessionMachine.state() == SessionState::session_paused;
    };
    return run([](AsyncSessionTimerServicable& timer) { return timer.togglePause(); },
               UsageInstrumentation::EventName::PauseSession,
               [paused](AppIntentServices& services) {
                   return QVariantMap{{QStringLiteral("enabled"), paused(services)}};
               },
               [paused](AppIntentServices& services) {
                   return LocalizedKey{paused(services) ? QStringLiteral("$session_paused")
                                                        : QStringLiteral("$session_resumed"),
                                       {}};
               });
}

QFuture<IntentOutcome> SessionIntentSteps::stopWorking(bool skipReflection)
{
    return run(
        [skipReflection](AsyncSessionTimerServicable& timer) {
            return timer.stopWorking(StopWorkingParams{skipReflection});
        },
        UsageInstrumentation::EventName::StopWorking, {},
        [](AppIntentServices&) {
            return LocalizedKey{QStringLiteral("$session_ended"), {}};
        });
}

QFuture<IntentOutcome> SessionIntentSteps::abandonSession()
{
    return run([](AsyncSessionTimerServicable& timer) { return timer.abandonSession(); },
               UsageInstrumentation::EventName::AbandonSession, {},
               [](AppIntentServices&) {
                   return LocalizedKey{QStringLiteral("$session_abandoned"), {}};
               });
}

QFuture<IntentOutcome> SessionIntentSteps::stopBreak(bool skipReflection)
{
    return run(
        [skipReflection](AsyncSessionTimerServicable& timer) {
            // Only skipReflection is passed on; the two empty values state no wish of the caller.
            return timer.startBreak(TakeRestParams{std::nullopt, std::nullopt, skipReflection});
        },
        UsageInstrumentation::EventName::TakeABreak, {},
        [](AppIntentServices&) {
            return LocalizedKey{QStringLiteral("$break_started"), {}};
        });
}

QFuture<IntentOutcome> SessionIntentSteps::updateActiveSession(const UpdateActiveSessionParams& payload,
                                                               LocalizedKey dialog)
{
    // The chooser returns nothing, which is how run() is told to record no event while still
    // answering the dialog. The payload is captured by value, as the command may not refer to the
    // caller's object.
    return run([payload](AsyncSessionTimerServicable& timer) { return timer.updateActiveSession(payload); },
               EventAfter([](AppIntentServices&) { return std::nullopt; }), {},
               [dialog = std::move(dialog)](AppIntentServices&) { return dialog; });
}

QFuture<IntentOutcome> SessionIntentSteps::adjustBy5(bool increment)
{
    using E = UsageInstrumentation::EventName;
    return run(
        [increment](AsyncSessionTimerServicable& timer) {
            return increment ? timer.incrementBy5() : timer.decrementBy5();
        },
        EventAfter([increment](AppIntentServices& services) -> std::optional<E> {
            // This is the state after the change. Reflecting counts with the session, so a command
            // that leaves the machine there still gets a session event. Taking five minutes off a
            // break gives DecrementBreakBy with "minutes" 5; in a state that is none of these the
            // command still answers, unrecorded.
            const SessionState state = services.sessionMachine.state();
            if (isSession(state) || state == SessionState::session_reflect)
                return increment ? E::IncrementSessionBy : E::DecrementSessionBy;
            if (isRest(state))
                return increment ? E::IncrementBreakBy : E::DecrementBreakBy;
            return std::nullopt;
        }),
        // Positive both ways: the event's name tells the direction.
        [](AppIntentServices&) {
            return QVariantMap{{QStringLiteral("minutes"), 5}};
        },
        [increment](AppIntentServices&) {
            return LocalizedKey{increment ? QStringLiteral("$session_time_incremented")
                                          : QStringLiteral("$session_time_decremented"),
                                {}};
        });
}

QFuture<void> SessionIntentSteps::syncWithServer()
{
    // Called directly, without the context check or the usage event that run() brings.
    return m_services().kairuSync.syncWithServer();
}

QFuture<IntentOutcome> SessionIntentSteps::cancelled()
{
    // Finishing after the cancel leaves a future that is both cancelled and finished, so whoever
    // waits on it is released. It holds no result, so callers must check for cancellation before
    // reading one.
    QPromise<IntentOutcome> promise;
    promise.start();
    promise.future().cancel();
    promise.finish();
    return promise.future();
}

} // namespace kairu
