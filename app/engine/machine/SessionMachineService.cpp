/*
 * Runs the focus timer as a state machine: event() takes a command, runRow() picks the action for
 * the current state, and transition() changes the state and brings reminders, blockers, windows
 * and menu bar in line with it. Commands that end a focus pass through session_reflect first and
 * may be dispatched a second time from there. Steps that read the countdown, such as ending hooks
 * and the recording of a focus, have to come before the step that stops or restarts it. Callbacks
 * are hooked up in the constructor, and the destructor takes the countdown's one away.
 */
#include "app/engine/machine/SessionMachineService.h"

#include "app/engine/EngineLog.h"
#include "app/engine/OverflowTimer.h"
#include "app/growth/types/Instrumentable.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/guards/types/WebsiteBlockable.h"
#include "app/main/types/IdleDurationIncrementable.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/PresenceSoundLoopable.h"
#include "app/settings/Defaults.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/SessionNotification.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/types/MacStatusBarUpdatable.h"
#include "app/shell/types/StoreReviewManagable.h"
#include "app/store/ProjectService.h"
#include "app/sync/types/DataControllerPublisher.h"
#include "app/sync/types/EventControllable.h"
#include "platform/time/Clock.h"

#include <chrono>

namespace kairu {

namespace {

using Kind = SessionEventKind;
using S = SessionState;

// A stored whole number, or nothing when the key is missing or holds anything else.
std::optional<qint64> storedWholeNumber(const QVariant& value)
{
    // Tested by stored type rather than by conversion, because QVariant would also turn text such
    // as "7" or a fraction into a whole number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

bool oneOf(SessionState state, std::initializer_list<SessionState> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

} // namespace

const QStringList& SessionMachineService::ownBundleIdentifiers()
{
    // Written in lower case, as blockApp() lowers an identifier before it looks here; an entry
    // with capitals would never match.
    static const QStringList ids{QStringLiteral("com.quorvel.kairu"),
                                 QStringLiteral("com.quorvel.kairu-direct"),
                                 QStringLiteral("com.quorvel.kairu-tradora")};
    return ids;
}

SessionMachineService::SessionMachineService(const Collaborators& c,
                                             std::shared_ptr<ActiveSessionRepresentable> activeSession,
                                             QObject* parent)
    : SessionMachineObservable(parent), m_countdownTimer(c.countdownTimer), m_appState(c.appState),
      m_dataController(c.sessionTaskRepository), m_projectService(c.projectService),
      m_dataControllerPublisher(c.dataControllerPublisher), m_presenceTimer(c.presenceTimer),
      m_overflowTimer(c.overflowTimer), m_appNotification(c.appNotification),
      m_idleViewModel(c.idleViewModel), m_applescriptHook(c.applescriptHook),
      m_eventController(c.eventController), m_eventControllerRepository(c.eventControllerRepository),
      m_settingModelContainer(c.settingModelContainer),
      m_settingModelCommandHandler(c.settingModelCommandHandler), m_featureFlagManager(c.featureFlagManager),
      m_websiteBlocker(c.websiteBlocker), m_instr(c.instr), m_workspace(c.workspace),
      m_storeReviewManager(c.storeReviewManager), m_soundPlayer(c.soundPlayer), m_toastQueue(c.toastQueue),
      m_clock(c.clock), m_scheduler(c.scheduler)
{
    const auto defaults = Defaults::standard();
    m_dailyStreakTarget =
        storedWholeNumber(defaults->object(dailyStreakTargetKey)).value_or(defaultDailyStreakTarget);
    // A record left by an earlier run is read back here, so an abandoned session stays known after
    // a restart.
    m_abandonSessionUndoModel = Defaults::parseData<AbandonSessionStatusUndoModel>(abandonSessionKey);
    // Until onboarding is stored as done, the machine starts outside idle, where initFocus has no
    // row.
    m_state = DefaultsRepositories::onboardingRepository()->get() ? S::idle : S::onboarding;
    // Taken over as is: nothing is stored or announced at start.
    m_originActorId = m_eventController.actorId();
    m_activeSession = std::move(activeSession);
    // A focus ended without a reflection is recorded with the user's default kind, the first one after
    // launch included; a change of the default applies to the focus under way.
    m_sessionTaskType = m_appState.userSelectedDefaultMood();
    connect(&m_appState, &AppState::userSelectedDefaultMoodChanged, this,
            [this](SessionTaskType mood) { m_sessionTaskType = mood; });
    qCInfo(lcEngine) << "STORE INSTANCE INIT";

    m_countdownTimer.setOnTick([this](CountdownTimer::State state, double, double, const QDateTime&,
                                      const QDateTime&) { onTick(state); });

    // Newly committed sessions refresh the menu bar; other kinds are ignored. Passing this as
    // context ends the connection with the machine.
    connect(&m_dataControllerPublisher, &DataControllerPublisher::commitEventSucceeded, this,
            [this](const QSet<QString>& kinds) {
                if (kinds.contains(QStringLiteral("SESSION")))
                    invalidateMenubarState();
            });
    // A burst of preference toggles or day changes refreshes the menu bar once, 50 ms after the last.
    const auto refreshMenubarSoon = [this] {
        m_menubarRefresh =
            m_scheduler.after(std::chrono::milliseconds(50), [this] { invalidateMenubarState(); });
    };
    connect(&m_appState, &AppState::showTotalFocusTimeTodayOnMenubarChanged, this, refreshMenubarSoon);
    connect(&SessionNotification::shared(), &SessionNotification::onDayChange, this, refreshMenubarSoon);
    // An app coming to the front meets the same guards that transition() applies to the one
    // already there.
    m_activationObserver = m_workspace.observeDidActivateApplication(
        [this](const RunningApplication& app) { maybeBlockApp(app); });
}

SessionMachineService::~SessionMachineService()
{
    // The countdown outlives the machine; it must not call back into it.
    m_countdownTimer.setOnTick({});
}

// Emits even when the state stays the same, as in a self-transition. transition() is the route
// that also runs the side effects.
void SessionMachineService::setState(SessionState state)
{
    m_state = state;
    Q_EMIT stateChanged(state);
}

void SessionMachineService::setFormReflectNotes(const QString& notes)
{
    m_formReflectNotes = notes;
    Q_EMIT formReflectNotesChanged(notes);
}

void SessionMachineService::setDailyStreakTarget(qint64 target)
{
    m_dailyStreakTarget = target;
    Defaults::standard()->setInteger(dailyStreakTargetKey, target);
    Q_EMIT dailyStreakTargetChanged(target);
}

// Stored as well as announced; transition() calls it when the actor differs, which spares a write
// on each state change.
void SessionMachineService::setOriginActorId(const QString& actorId)
{
    m_originActorId = actorId;
    Defaults::standard()->setString(originActorIdKey, actorId);
    Q_EMIT originActorIdChanged(actorId);
}

void SessionMachineService::setActiveSession(std::shared_ptr<ActiveSessionRepresentable> session)
{
    m_activeSession = std::move(session);
    Q_EMIT activeSessionChanged();
}

const FreeActiveSession* SessionMachineService::freeActiveSession() const
{
    return dynamic_cast<const FreeActiveSession*>(m_activeSession.get());
}

QString SessionMachineService::mainTask() const
{
    return m_activeSession ? m_activeSession->mainTask() : QString();
}

QString SessionMachineService::displayedMainTaskName() const
{
    const QString task = mainTask();
    return (task.isEmpty() ? QStringLiteral("—") : task).trimmed();
}

qint64 SessionMachineService::sessionDuration() const
{
    return m_settingModelContainer[&UserSettingOptional::sessionDuration];
}

qint64 SessionMachineService::shortRestDuration() const
{
    return m_settingModelContainer[&UserSettingOptional::shortRestDuration];
}

qint64 SessionMachineService::longRestDuration() const
{
    return m_settingModelContainer[&UserSettingOptional::longRestDuration];
}

bool SessionMachineService::disableMenuNavigation() const
{
    // The qualified name reaches the free function; unqualified, the lookup would stop at this
    // member.
    return kairu::disableMenuNavigation(m_state);
}

void SessionMachineService::invalidateMenubarState()
{
    if (!m_menubar)
        return;
    if (m_state == S::idle)
        m_menubar->resetMenubar();
    m_menubar->invalidateFocusItem(m_state);
}

void SessionMachineService::updateFreeActiveSession(const UpdateFreeActiveSessionParams& params)
{
    // Notes belong to every session, also one bound to a todo; the intention and category only to a free one.
    if (params.notes)
        setFormReflectNotes(*params.notes);
    const FreeActiveSession* current = freeActiveSession();
    if (!current)
        return;
    // Name and project are copied out before setActiveSession() replaces the object current points
    // to. A field left out keeps its old value; a name is trimmed, so " Write " becomes "Write".
    const QString task = params.name ? params.name->trimmed() : current->mainTask();
    std::optional<Project> project = current->project;
    if (params.project) {
        m_projectService.setActiveProject(*params.project);
        project = params.project;
    }
    setActiveSession(std::make_shared<FreeActiveSession>(task, project));
}

void SessionMachineService::updateTodoActiveSession(const TodoStruct& todo)
{
    if (dynamic_cast<const TodoActiveSession*>(m_activeSession.get()))
        setActiveSession(std::make_shared<TodoActiveSession>(todo));
}

void SessionMachineService::incrementBy5()
{
    event(SessionEvent(Kind::incrementTimerByFive));
}

void SessionMachineService::decrementBy5()
{
    event(SessionEvent(Kind::decrementTimerByFive));
}

// Entry point for commands. A focus-ending event in a running, paused or ended focus does not act
// directly: it is kept and the machine goes to session_reflect. Dispatching the same event again
// from there reaches its row in runRow(). That happens at once when reflection is off or skipped,
// or the focus is abandoned; otherwise the stored event is left for later.
void SessionMachineService::event(const SessionEvent& e)
{
    m_appState.handleKeepScreenTurnedOn();
    qCInfo(lcEngine).noquote() << toString(m_state) << toString(e.kind());

    const bool endsFocus = e.isTakeRest() || e.isStopWorking() || e.isAbandonSession();
    if (endsFocus && oneOf(m_state, {S::session, S::session_paused, S::session_end})) {
        // The pause is closed before the end date is taken and the state moves on.
        if (m_state == S::session_paused)
            handleUnpause();
        // Fixed at the moment the focus ends, so minutes spent on the reflection are not added:
        // closed at 10:25 and submitted at 10:28, the record ends at 10:25.
        m_endDate = m_clock.now();
        m_formReflectSubmitEvent = e;
        transition(S::session_reflect);
        // Independent checks: when two hold, the second dispatch finds no row and only logs.
        if (!m_appState.showReflectionOnTaskEnd() || e.isAbandonSession())
            event(e);
        if (e.isStopWorking() && e.stopWorkingParams()->skipReflection)
            event(e);
        if (e.isTakeRest() && e.takeRestParams()->skipReflection)
            event(e);
        return;
    }

    if (e.isUpdateActiveSession() && oneOf(m_state, {S::session, S::session_paused, S::session_end, S::rest,
                                                     S::rest_end, S::session_reflect})) {
        const UpdateActiveSessionParams& p = *e.updateActiveSessionParams();
        // During reflection just the notes are taken; the name and project of the ended focus stay
        // as they are.
        if (m_state != S::session_reflect)
            updateFreeActiveSession({p.taskName, p.project, std::nullopt});
        updateFreeActiveSession({std::nullopt, std::nullopt, p.notes});
        invalidateSessionStatus();
        // In a running phase, a transition to the same state schedules the reminders again, now
        // with the new task name and project.
        transition(m_state);
    }

    if (!runRow(e))
        qCInfo(lcEngine).noquote() << "Transition for state: " + toString(m_state) +
                                          " with event: " + toString(e.kind()) + " not found.";
}

// True means the row was handled, even if it chose to do nothing; false makes event() log that
// none was found. The local s keeps the state before the row, as transitions below change m_state.
bool SessionMachineService::runRow(const SessionEvent& e)
{
    const SessionState s = m_state;
    switch (e.kind()) {
    case Kind::initFocus:
        if (!oneOf(s, {S::idle, S::rest, S::rest_end}))
            return false;
        runInitFocus(*e.initFocusParams());
        return true;
    case Kind::takeRest: {
        const TakeRestParams& p = *e.takeRestParams();
        if (s == S::session_reflect) {
            // Order matters: hook and record read the focus from the countdown, then the timer is
            // stopped and the rest started, and the form is reset after its notes were recorded.
            triggerAppleScriptHook(Intent::sessionEnd, false);
            submitEndedFocus(m_formReflectNotes, m_endDate.value_or(m_clock.now()));
            stopTimerAndSyncStatus();
            propagateTask();
            startRestTimerAndSyncState(std::nullopt, p.totalSecond);
            triggerAppleScriptHook(Intent::breakStart, false);
            resetDataOnReflectionSubmit();
            transition(S::rest);
            return true;
        }
        if (s == S::idle) {
            // The profile is settled before the rest timer starts, since the profile holds the
            // rest lengths.
            m_settingModelCommandHandler.updateAndReturnNextProfileIfChanged(
                mainTask(), m_projectService.activeProject());
            if (p.title)
                updateFreeActiveSession({p.title, std::nullopt, std::nullopt});
            startRestTimerAndSyncState(std::nullopt, p.totalSecond);
            triggerAppleScriptHook(Intent::breakStart, false);
            transition(S::rest);
            return true;
        }
        return false;
    }
    case Kind::stopWorking:
        if (oneOf(s, {S::rest, S::rest_end})) {
            // The hook comes before the stop, as its payload is read from the countdown that still
            // describes the break.
            triggerAppleScriptHook(Intent::breakEnd, false);
            maybeLogRest();
            propagateTask();
            stopTimerAndSyncStatus();
            transition(S::idle);
            return true;
        }
        if (s == S::session_reflect) {
            triggerAppleScriptHook(Intent::sessionEnd, false);
            submitEndedFocus(m_formReflectNotes, m_endDate.value_or(m_clock.now()));
            stopTimerAndSyncStatus();
            propagateTask();
            resetDataOnReflectionSubmit();
            transition(S::idle);
            return true;
        }
        return false;
    case Kind::overrideState: {
        if (s == S::onboarding)
            return true; // ignored without a word
        const SessionEvent::OverrideState& p = *e.overrideStateParams();
        // A status that cannot be converted has no effect and still counts as handled, because the
        // conversion logs the reason itself.
        if (auto status = p.status.toSessionStatusType(m_projectService.activeProject())) {
            qCInfo(lcEngine).noquote()
                << "STATUS CONVERTED CORRECTLY" << status->stringifiedType() << status->payload().id;
            restoreTimerState(*status, p.force);
        }
        return true;
    }
    case Kind::overrideSession:
        if (!oneOf(s, {S::session, S::session_paused, S::session_end}))
            return false;
        overrideSessionTimerAndSyncState(e.overrideTimingParams()->newStartDate,
                                         e.overrideTimingParams()->totalSecond);
        return true;
    case Kind::overrideRest:
        if (!oneOf(s, {S::rest, S::rest_end}))
            return false;
        overrideRestTimerAndSyncState(e.overrideTimingParams()->newStartDate,
                                      e.overrideTimingParams()->totalSecond);
        return true;
    case Kind::endOnboarding:
        if (!oneOf(s, {S::onboarding, S::onboarding_notification, S::onboarding_reminder}))
            return false;
        m_instr.track(UsageInstrumentation::EventName::FinishedHeroOnboarding);
        storeOnboarded(true);
        transition(S::idle);
        return true;
    case Kind::resetOnboarding:
        // Has no state check, unlike the other onboarding rows, and clears the tutorial progress
        // so that onboarding begins afresh.
        m_appState.setCompletedAllTutorials2(false);
        m_appState.setTutorialState2({});
        m_appState.setTutorialItem({});
        storeOnboarded(false);
        transition(S::onboarding);
        return true;
    case Kind::startFocus:
        if (s != S::breathe)
            return false;
        transition(S::session);
        return true;
    case Kind::timerEnds:
        if (s == S::session) {
            triggerAppleScriptHook(Intent::sessionWentTooLong, false);
            // Keeps the actor that started the phase. With the default argument this device would
            // become the origin, and a timer started elsewhere would begin to raise reminders
            // here.
            transition(S::session_end, m_originActorId);
            return true;
        }
        if (s == S::rest) {
            triggerAppleScriptHook(Intent::breakWentTooLong, false);
            transition(S::rest_end, m_originActorId);
            return true;
        }
        return false;
    case Kind::abandonSession:
        // A running, paused or ended focus is missing from the list because event() turns it into
        // session_reflect before this row is reached.
        if (!oneOf(s, {S::rest, S::rest_end, S::session_reflect, S::breathe}))
            return false;
        runAbandon();
        return true;
    case Kind::incrementTimerByFive:
    case Kind::decrementTimerByFive:
        if (!oneOf(s, {S::session, S::session_paused, S::session_end, S::session_reflect, S::rest,
                       S::rest_end, S::idle}))
            return false;
        runTimerByFive(e.isIncrementTimerByFive() ? 1 : -1);
        return true;
    case Kind::togglePauseTimer:
        if (s == S::session) {
            // The pause's own step ends in its transition; one more would run every side effect twice.
            handlePause();
            return true;
        }
        if (s == S::session_paused) {
            handleUnpause();
            transition(S::session);
            return true;
        }
        return false;
    case Kind::recordCurrentAndStartNewSession:
        if (s != S::session_end)
            return false;
        triggerAppleScriptHook(Intent::sessionEnd, false);
        // The ended focus is recorded without notes, ending now, because no reflection took place.
        // What is in the notes field goes to the new session instead, whose length is the
        // profile's: 25 minutes give 1500 s.
        submitEndedFocus(QString(), m_clock.now());
        startSessionTimerAndSyncState(mainTask(), sessionDuration() * 60, m_formReflectNotes);
        triggerAppleScriptHook(Intent::sessionStart, false);
        transition(S::breathe);
        return true;
    case Kind::onboardingNotification:
        if (s != S::onboarding)
            return false;
        transition(S::onboarding_notification);
        return true;
    case Kind::onboardingReminder:
        if (s != S::onboarding_notification)
            return false;
        transition(S::onboarding_reminder);
        return true;
    case Kind::auto_:
    case Kind::navigateToIdle:
    case Kind::timeOverflow:
    case Kind::overflowTimeEstimation:
    case Kind::updateActiveSession:
        return false;
    }
    return false;
}

void SessionMachineService::runInitFocus(const InitFocusParams& p)
{
    // Starting from a break closes that break first, while the countdown still holds it.
    if (oneOf(m_state, {S::rest, S::rest_end})) {
        triggerAppleScriptHook(Intent::breakEnd, false);
        maybeLogRest();
    }
    Project category;
    if (const auto* todo = std::get_if<TodoStruct>(&p.variant)) {
        setActiveSession(std::make_shared<TodoActiveSession>(*todo));
        setFormReflectNotes(p.notes.value_or(QString()));
        category = todo->project;
    } else {
        const auto& free = std::get<InitFocusParams::Free>(p.variant);
        std::optional<Project> found;
        // An unknown project id gives no value, and the active project takes its place, as it does
        // when no id was sent.
        if (free.projectId)
            found = m_projectService.getProjectFromProjectId(*free.projectId);
        category = found.value_or(m_projectService.activeProject());
        setActiveSession(std::make_shared<FreeActiveSession>(free.title.value_or(QString()), category));
        // Run after the session exists, since it edits the current free session: it trims the
        // title, makes the category the active project and takes over the notes if there are any.
        updateFreeActiveSession({free.title, category, p.notes});
    }
    // Asked before the length is worked out, so sessionDuration() already answers for the new
    // profile.
    const bool profileChanged =
        m_settingModelCommandHandler.updateAndReturnNextProfileIfChanged(mainTask(), category).has_value();
    // A requested length holds only if it is positive and the profile stayed the same. With a
    // session length of 25 minutes, a request of 3000 s stays 3000, while 0, a missing value or a
    // profile change gives 1500.
    const qint64 seconds =
        profileChanged || !p.totalSecond || *p.totalSecond <= 0 ? sessionDuration() * 60 : *p.totalSecond;
    startSessionTimerAndSyncState(mainTask(), seconds, std::nullopt);
    triggerAppleScriptHook(Intent::sessionStart, false);
    transition(S::breathe);
    // Breathing is entered even when it is skipped, because startFocus has its row in breathe
    // alone and transition() treats the step from breathe to session as the start of a focus.
    if (p.skipBreathe || m_settingModelContainer[&UserSettingOptional::totalBreath] == 0)
        event(SessionEvent(Kind::startFocus));
}

// The undo record is written before the timer stops, as it describes what is running. A break
// abandoned here is not passed to maybeLogRest(), and leaving the breathing exercise writes no
// undo record.
void SessionMachineService::runAbandon()
{
    switch (m_state) {
    case S::rest:
    case S::rest_end:
        triggerAppleScriptHook(Intent::breakEnd, false);
        persistUndoAbandonModel();
        propagateTask();
        stopTimerAndSyncStatus();
        transition(S::idle);
        return;
    case S::session_reflect:
        persistUndoAbandonModel();
        triggerAppleScriptHook(Intent::stopWorking, false);
        propagateTask();
        stopTimerAndSyncStatus();
        resetDataOnReflectionSubmit();
        transition(S::idle);
        return;
    case S::breathe:
        triggerAppleScriptHook(Intent::stopWorking, false);
        stopTimerAndSyncStatus();
        transition(S::idle);
        return;
    default:
        return;
    }
}

// Idle counts in seconds and a running timer in minutes, so one step down is -300 for the first
// and -5 for the second. Reflection falls under the session branch.
void SessionMachineService::runTimerByFive(int sign)
{
    if (m_state == S::idle)
        m_idleViewModel.incrementBySecond(sign * 300);
    else if (oneOf(m_state, {S::rest, S::rest_end}))
        extendRestTimerAndSyncState(sign * 5);
    else
        extendSessionTimerAndSyncState(sign * 5.0);
}

void SessionMachineService::submitEndedFocus(const QString& notes, const QDateTime& endDate)
{
    // Reads the start date from the countdown, so it must run before a new timer is started or the
    // old one stopped.
    handleSubmitSession(m_sessionTaskType, mainTask(), notes, m_countdownTimer.startDate(), endDate);
    // The kind chosen at a reflection belongs to that focus only; later focus records without a reflection
    // take the user's default again.
    m_sessionTaskType = m_appState.userSelectedDefaultMood();
}

void SessionMachineService::storeOnboarded(bool onboarded)
{
    // A failed save is logged and the state change goes ahead; the next launch then goes by
    // whatever value the repository returns.
    if (auto saved = DefaultsRepositories::onboardingRepository()->save(onboarded); !saved)
        qCWarning(lcEngine).noquote()
            << "Whether onboarding is done was not stored:" << saved.error().localizedDescription();
}

// Changes the state and reconciles what depends on it, in this order: origin and profile, state
// and signal, blockers, menu bar, removal of the old state's reminders, scheduling for the new
// one. The old reminders go first, so that clearing them cannot remove the ones just scheduled in
// a self-transition. Without an actor id, this device counts as the origin.
void SessionMachineService::transition(SessionState newState, const std::optional<QString>& originActorId)
{
    const QString actor = originActorId.value_or(m_eventController.actorId());
    if (actor != m_originActorId)
        setOriginActorId(actor);

    const bool profileChanged =
        m_settingModelCommandHandler
            .updateAndReturnNextProfileIfChanged(mainTask(), m_projectService.activeProject())
            .has_value();

    m_prevState = m_state;
    setState(newState);
    // A local copy, because a listener of stateChanged may start another transition and overwrite
    // m_prevState.
    const SessionState prev = m_prevState;

    const double remaining = m_countdownTimer.secondRemaining();
    const double elapsed = m_countdownTimer.relativeSecondElapsed();

    const bool runningPhase =
        oneOf(newState, {S::session, S::session_paused, S::session_end, S::rest, S::rest_end});
    const bool focusSide =
        oneOf(newState, {S::breathe, S::session_reflect, S::session, S::session_paused, S::session_end});
    // Blocking starts over when the machine returns to idle, when a profile change meets a running
    // phase, and when it crosses between focus and break, whose lists differ. The last case is an
    // ended focus that is extended: the break list added in session_end has to go.
    if ((prev != S::idle && newState == S::idle) || (runningPhase && profileChanged) ||
        (isRest(prev) && focusSide) ||
        (oneOf(prev, {S::breathe, S::session_reflect, S::session, S::session_paused, S::session_end}) &&
         isRest(newState)) ||
        (m_settingModelContainer[&UserSettingOptional::alsoBreakWebsiteBlockerOnSessionEnd] &&
         prev == S::session_end && newState == S::session))
        m_websiteBlocker.clearWebsiteBlocker();

    // The website blocker follows every state change, whatever is in front: its proxy serves every browser,
    // and a Wayland desktop names no application in front.
    const auto front = m_workspace.frontmostApplication();
    // The result is not needed: here the website blocker is updated even if the app in front was
    // just hidden.
    if (front)
        blockApp(*front);
    handWebsiteBlocker(front.value_or(RunningApplication{}));

    if (newState == S::idle) {
        m_storeReviewManager.askForReview();
        if (m_menubar)
            m_menubar->resetMenubar();
    }
    if (m_menubar)
        m_menubar->updateMenubarItems(newState);

    switch (prev) {
    case S::session:
        m_presenceTimer.clearPresenceTimer();
        m_appNotification.clear(localNotificationType::sessionEndingSoon());
        // Paused, finished or abandoned before its end: neither the end nor its overrun is ahead any more. A
        // pause does not leave this to its own reminders, which a profile may turn off; a resume schedules
        // both again.
        if (!oneOf(newState, {S::session, S::session_end})) {
            m_appNotification.clear(localNotificationType::session());
            m_overflowTimer.clearOverflowTimer();
        }
        break;
    case S::session_paused:
        m_appNotification.clear(localNotificationType::sessionPaused());
        break;
    case S::session_end:
        m_appNotification.clear(localNotificationType::sessionEnded());
        // The end's notice is about a focus that is over now, whichever way it was closed or extended.
        if (newState != S::session_end)
            m_appNotification.clear(localNotificationType::session());
        break;
    case S::rest:
        m_appNotification.clear(localNotificationType::restEndingSoon());
        break;
    case S::rest_end:
        m_appNotification.clear(localNotificationType::restEnded());
        break;
    default:
        break;
    }

    // False for a timer begun on another device. Reminders are then not scheduled here, and
    // pending presence and overflow timers are cleared.
    const bool sameDevice = m_originActorId == m_eventController.actorId();
    if (isRest(newState))
        m_appState.handleFloatRestWindow();
    else
        m_appState.handleHideRestWindow();

    OverflowTimer::TEMPORARY_APP_NOTIF_PARAMS params;
    params.taskName = mainTask();
    params.projectName = m_projectService.activeProject().title;
    params.secondRemaining = remaining;
    // At the start of a phase the reminders are meant for its end, so they get the planned length:
    // in a 1500 s focus resumed after 600 s they are told 1500. Paused and ended states get the
    // real elapsed time.
    params.relativeSecondElapsed =
        oneOf(newState, {S::breathe, S::session, S::rest}) ? m_countdownTimer.totalSecond() : elapsed;

    if (!sameDevice) {
        m_presenceTimer.clearPresenceTimer();
        m_overflowTimer.clearOverflowTimer();
    }

    const bool endingSoon = m_settingModelContainer[&UserSettingOptional::enableEndingSoonNotification];
    switch (newState) {
    case S::idle:
        // Idle to idle stops here, before the toast, the daily reminders and the final tick.
        if (prev == S::idle)
            return;
        m_appState.hideTimerView();
        maybeShowAbandonedSessionNotification();
        clearAllScheduledSoundNotifications();
        m_appState.scheduleDailyReminders();
        break;
    case S::breathe:
    case S::session:
        // Resuming a pause or extending an ended focus does not expand the timer view again.
        if (newState == S::session && !oneOf(prev, {S::session, S::session_paused, S::session_end}))
            m_appState.expandTimerView();
        m_appNotification.clear(localNotificationType::rest());
        if (sameDevice) {
            // The presence timer was set on entering breathe and runs on into the session, so it
            // is not set a second time; coming back from a pause sets it anew, as leaving session
            // cleared it.
            if (prev != S::breathe && m_appState.notifyOnSessionPresence())
                m_presenceTimer.setPresenceTimer();
            if (prev == S::breathe && m_appState.minimizeWindowWhenSessionStarts())
                m_appState.handleMinimizeWindow();
            if (endingSoon)
                registerNotification(localNotificationType::sessionEndingSoon(), params.secondRemaining,
                                     params.relativeSecondElapsed);
            registerNotification(localNotificationType::session(), params.secondRemaining,
                                 params.relativeSecondElapsed);
            m_overflowTimer.setOverflowTimer(OverflowTimerVariant::session_end, params);
        }
        break;
    case S::session_paused:
        if (sameDevice)
            m_overflowTimer.setOverflowTimer(OverflowTimerVariant::session_paused, params);
        break;
    case S::session_end:
        if (sameDevice)
            m_overflowTimer.setOverflowTimer(OverflowTimerVariant::session_end, params);
        break;
    case S::rest:
        // The focus is over once a rest starts, so a notice of its end is withdrawn even if
        // another device started the rest.
        m_appNotification.clear(localNotificationType::session());
        if (sameDevice) {
            if (endingSoon)
                registerNotification(localNotificationType::restEndingSoon(), params.secondRemaining,
                                     params.relativeSecondElapsed);
            registerNotification(localNotificationType::rest(), params.secondRemaining,
                                 params.relativeSecondElapsed);
            m_overflowTimer.setOverflowTimer(OverflowTimerVariant::rest_end, params);
        }
        break;
    case S::rest_end:
        if (sameDevice)
            m_overflowTimer.setOverflowTimer(OverflowTimerVariant::rest_end, params);
        break;
    default:
        break;
    }

    // Last, because a tick calls back into onTick(), which should find the new state and its
    // reminders in place.
    m_countdownTimer.tick();
}

qint64 SessionMachineService::endingSoonLeadSecond() const
{
    // Setting in minutes, result in seconds: 5 gives 300.
    return m_settingModelContainer[&UserSettingOptional::endingSoonDuration] * 60;
}

void SessionMachineService::registerNotification(const localNotificationType& type, double secondRemaining,
                                                 double relativeSecondElapsed)
{
    // Task and project are read at the time of registering, so a later rename reaches the notice
    // through a new registration.
    m_appNotification.register_(type, mainTask(), m_projectService.activeProject().title, secondRemaining,
                                relativeSecondElapsed, 0, double(endingSoonLeadSecond()));
}

} // namespace kairu
