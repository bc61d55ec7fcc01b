/*
 * Turns the session state into what the mini player shows, turns its clicks into timer commands,
 * and switches the main window between its standard and minimised forms. State, clock and names
 * are read from the store, the idle model, the countdown and the app state at the call, and the
 * change signals of those sources are relayed into changed() so that views read again. Timer
 * commands pass through runCommand, which tracks an event only after the service has accepted the
 * command. A reflection is a bracket: initReflectionModel arms the shared deadline, and an
 * accepted submit, by button or by deadline, closes it through deinitReflectionModel. The popover
 * switch and the blinking wait on the scheduler, and the previous handle is cancelled before a new
 * one is stored.
 */
#include "app/main/MiniPlayerViewModel.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/TodoSortableList.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/main/IdleViewModel.h"
#include "app/main/RenderPauses.h"
#include "app/model/RelayChanges.h"
#include "app/model/date/DurationText.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/MainWindowTitle.h"
#include "app/shell/types/WindowManagable.h"
#include "app/store/ProjectService.h"
#include "app/todo/ReflectionViewModel.h"

#include <QMetaMethod>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kairu {

namespace {

using UsageInstrumentation::EventName;
using UsageInstrumentation::Source;

// normalizeTaskNameAndProjectName compares against this very text to detect a missing intention,
// so orDash must return it unaltered for an empty one.
const QString kNoTask = QStringLiteral("—");

// The running intention, "—" for none, trimmed.
QString orDash(const QString& text)
{
    return (text.isEmpty() ? kNoTask : text).trimmed();
}

} // namespace

// The window manager has to be usable already at construction: when the window starts minimised,
// the body sets a title through it at once.
MiniPlayerViewModel::MiniPlayerViewModel(const Collaborators& c,
                                         std::shared_ptr<WindowManagable> windowManager, QObject* parent)
    : QObject(parent), m_sessionTimerService(c.sessionTimerService), m_instr(c.instr), m_appState(c.appState),
      m_projectService(c.projectService), m_store(c.store), m_appTheme(c.appTheme), m_todoList(c.todoList),
      m_featureFlagManager(c.featureFlagManager), m_idleViewModel(c.idleViewModel),
      m_countdownTimer(c.countdownTimer), m_reflectionModel(c.reflectionModel), m_scheduler(c.scheduler),
      m_windowManager(std::move(windowManager))
{
    // The title follows the state only while the window is the mini player; the current state first.
    const auto followState = [this](SessionState state) {
        if (m_appState.getSessionWindowState() == SessionWindowState::minimized)
            invalidateWindowTitleBySessionState(state);
    };
    // Passing this as the context object makes Qt drop the connection when the model is destroyed,
    // so the lambda cannot run on a dead model.
    connect(&m_store, &SessionMachineObservable::stateChanged, this, followState);
    followState(m_store.state());

    const QMetaMethod changedSignal = QMetaMethod::fromSignal(&MiniPlayerViewModel::changed);
    // The model itself is among the sources, so its own property signals lead to changed() just as
    // those of the services do.
    for (QObject* source :
         std::initializer_list<QObject*>{this, &m_countdownTimer, &m_appState, &m_store, &m_projectService,
                                         &m_appTheme, &m_todoList, &m_idleViewModel})
        relayChanges(*source, *this, changedSignal);
}

MiniPlayerViewModel::~MiniPlayerViewModel() = default;

void MiniPlayerViewModel::setReflectionText(const QString& text)
{
    // The new text is not compared with the old one: assigning the same text still emits and still
    // restarts the deadline.
    m_reflectionText = text;
    Q_EMIT reflectionTextChanged(m_reflectionText);
    m_reflectionModel.resetDeadline();
}

void MiniPlayerViewModel::setProjectName(const QString& name)
{
    m_projectName = name;
    Q_EMIT projectNameChanged(m_projectName);
}

// The contextMenuActive property is read-only for views; they change it through the two
// toggleContextMenuActive overloads, which both end here.
void MiniPlayerViewModel::setContextMenuActive(bool active)
{
    m_contextMenuActive = active;
    Q_EMIT contextMenuActiveChanged(m_contextMenuActive);
}

// Receives only 0 or 0.5, from the blinking steps, which is why triggerBlinkingTimer can compare
// the stored value with 0 exactly.
void MiniPlayerViewModel::setBlinkingOpacity(double opacity)
{
    m_blinkingOpacity = opacity;
    Q_EMIT blinkingOpacityChanged(m_blinkingOpacity);
}

void MiniPlayerViewModel::setShowBlinkingFrame(bool shown)
{
    m_showBlinkingFrame = shown;
    Q_EMIT showBlinkingFrameChanged(m_showBlinkingFrame);
}

// Opens or closes at once, with nullopt for no popover. The pause between two popovers is made by
// setActivePopover, not here.
void MiniPlayerViewModel::setActivePopoverValue(std::optional<PopoverToggle> popover)
{
    m_activePopover = popover;
    Q_EMIT activePopoverChanged(m_activePopover);
}

SessionState MiniPlayerViewModel::state() const
{
    return m_store.state();
}

std::shared_ptr<const ActiveSessionRepresentable> MiniPlayerViewModel::activeSession() const
{
    return m_store.activeSession();
}

QString MiniPlayerViewModel::taskName() const
{
    return m_idleViewModel.taskName();
}

// Writes to the idle model in every state, so a running session keeps its intention;
// handleSubmitTaskName is the one that edits whichever applies.
void MiniPlayerViewModel::setTaskName(const QString& name)
{
    m_idleViewModel.setTaskName(name);
}

// The new manager is used from the next title change on; no title is set on it here. It must not
// be null, since the title calls dereference it without a check.
void MiniPlayerViewModel::setWindowManager(std::shared_ptr<WindowManagable> windowManager)
{
    m_windowManager = std::move(windowManager);
}

void MiniPlayerViewModel::mainButtonAction()
{
    switch (state()) {
    case SessionState::idle:
        startSessionOnIdleState();
        break;
    case SessionState::session:
    case SessionState::session_end:
        // Neither a name nor a length is given here, unlike the break started from the idle
        // screen, which passes both.
        takeBreak(TakeRestParams{std::nullopt, std::nullopt, false});
        break;
    case SessionState::session_paused:
        // Since the state is session_paused, the toggle can only mean resume here.
        togglePlayPause();
        break;
    case SessionState::session_reflect:
        // The same path the deadline takes. It may leave the reflection open when a pause lies
        // outside the session's bounds.
        onSessionReflectSubmit();
        break;
    case SessionState::rest:
    case SessionState::rest_end:
        // The next focus continues with the store's main task, not with the intention typed on the
        // idle screen.
        startSession(m_store.mainTask());
        break;
    // These states are listed instead of using a default, so that compilers which warn about
    // unhandled enumerators point here when a state is added.
    case SessionState::onboarding:
    case SessionState::breathe:
    case SessionState::onboarding_notification:
    case SessionState::onboarding_reminder:
        break;
    }
}

// Sets the title whatever form the window has. Checking for the minimised form is up to the
// caller, as the state listener in the constructor does.
void MiniPlayerViewModel::invalidateWindowTitleBySessionState(SessionState state)
{
    m_windowManager->setWindowTitle(getWindowTitleBySessionState(state).text());
}

LocalizedKey MiniPlayerViewModel::getWindowTitleBySessionState(SessionState state)
{
    switch (state) {
    case SessionState::idle:
        return {QStringLiteral("$whats_your_focus"), {}};
    case SessionState::session:
        return {QStringLiteral("$session"), {}};
    case SessionState::session_paused:
        return {QStringLiteral("$session_paused"), {}};
    case SessionState::session_end:
        return {QStringLiteral("$session_ended"), {}};
    case SessionState::rest:
        return {QStringLiteral("$taking_a_break"), {}};
    case SessionState::rest_end:
        return {QStringLiteral("$break_ended"), {}};
    case SessionState::onboarding:
    case SessionState::breathe:
    case SessionState::session_reflect:
    case SessionState::onboarding_notification:
    case SessionState::onboarding_reminder:
        break;
    }
    // Reached by the states grouped above and by a value outside the enumeration, so there is a
    // defined result on every path.
    return {};
}

void MiniPlayerViewModel::startSessionOnIdleState()
{
    // Only the name is passed for a focus, because startSession reads the length from the idle
    // model itself; a break needs both handed over.
    if (m_idleViewModel.type() == BaseType::session)
        startSession(m_idleViewModel.taskName());
    else
        takeBreak(TakeRestParams{m_idleViewModel.taskName(), m_idleViewModel.totalSecond(), false});
}

bool MiniPlayerViewModel::isTryingToStartABreak() const
{
    // The chosen type counts only while idle, as it says nothing about a session that is already
    // under way.
    return state() == SessionState::idle && m_idleViewModel.type() == BaseType::rest;
}

bool MiniPlayerViewModel::isNotAutoBreakMode() const
{
    return !m_appState.autoBreakMode();
}

void MiniPlayerViewModel::toggleContextMenuActive(bool active)
{
    setContextMenuActive(active);
}

void MiniPlayerViewModel::toggleContextMenuActive()
{
    setContextMenuActive(!m_contextMenuActive);
}

bool MiniPlayerViewModel::isMiniPlayerWindow() const
{
    return m_appState.getSessionWindowState() == SessionWindowState::minimized;
}

bool MiniPlayerViewModel::isBackgroundSoundPlayed() const
{
    return m_appState.playBackgroundNoiseOnSession();
}

ui::NamedColor MiniPlayerViewModel::activeColor() const
{
    return m_appTheme.activeColor();
}

Project MiniPlayerViewModel::getActiveProject() const
{
    return m_projectService.activeProject();
}

QString MiniPlayerViewModel::currentTaskDisplay() const
{
    if (state() == SessionState::idle)
        return orDash(m_idleViewModel.taskName());
    return m_store.displayedMainTaskName();
}

QString MiniPlayerViewModel::normalizeTaskNameAndProjectName() const
{
    // Reads the store in every state, unlike currentTaskDisplay, which turns to the idle model
    // while idle. With the project "Work", the intention "Write" gives "Work: Write" and an empty
    // one gives just "Work".
    const QString task = orDash(m_store.displayedMainTaskName());
    const QString project = m_projectService.activeProject().title;
    return task == kNoTask ? project : project + QStringLiteral(": ") + task;
}

void MiniPlayerViewModel::onMiniPlayerClick()
{
    if (isTodoEnabled())
        m_appState.expandTimerView();
    else
        m_appState.navigateToActiveMenu(MainMenuSelector::Main());
}

bool MiniPlayerViewModel::isTodoEnabled() const
{
    return m_featureFlagManager.isTodoEnabled();
}

// The command runs exactly once, also when there is no event to report, because it is evaluated
// first in the condition below.
void MiniPlayerViewModel::runCommand(const std::function<SessionCommandResult()>& command,
                                     std::optional<EventName> event,
                                     const std::function<QVariantMap()>& extra)
{
    // A refusal is dropped: no event, no message.
    if (!command() || !event)
        return;
    // Called only after the command, so the extra properties describe the state the command left
    // behind; togglePlayPause depends on this order.
    QVariantMap properties = extra ? extra() : QVariantMap();
    // Inserted last, so it replaces a "source" entry that extra may have supplied.
    properties.insert(QStringLiteral("source"), toString(Source::MiniPlayer));
    m_instr.track(*event, properties);
}

void MiniPlayerViewModel::startSession(const QString& title)
{
    StartSessionParams params;
    params.variant = isTodoEnabled() ? StartSessionParams::Variant::todo : StartSessionParams::Variant::free;
    params.title = title;
    params.projectId = m_projectService.activeProject().id;
    // The length comes from the idle model also when the focus follows a break, so the value set
    // there applies to each session started from here.
    params.durationSecond = m_idleViewModel.totalSecond();
    params.skipBreathe = false;
    // Capturing by reference is fine because runCommand calls the command before it returns and
    // does not keep it.
    runCommand([&] { return m_sessionTimerService.startSession(params); }, EventName::StartSession);
}

void MiniPlayerViewModel::stopWorking()
{
    runCommand([this] { return m_sessionTimerService.stopWorking(StopWorkingParams{false}); },
               EventName::StopWorking);
}

void MiniPlayerViewModel::toggleBackgroundSound()
{
    const bool played = m_appState.playBackgroundNoiseOnSession();
    // The event is tracked only in a running state, while the setting below flips in every state.
    // It bypasses runCommand because no timer command is involved and the source differs.
    if (kairu::isRunning(state()))
        m_instr.track(EventName::SetBackgroundSound,
                      {{QStringLiteral("source"), toString(Source::MiniPlayerWorkingToggleButton)},
                       {QStringLiteral("enabled"), played}});
    m_appState.setPlayBackgroundNoiseOnSession(!played);
}

void MiniPlayerViewModel::takeBreak(const TakeRestParams& payload)
{
    runCommand([&] { return m_sessionTimerService.startBreak(payload); }, EventName::TakeABreak);
}

void MiniPlayerViewModel::togglePlayPause()
{
    // "enabled" is whether the session runs after the toggle.
    runCommand([this] { return m_sessionTimerService.togglePause(); }, EventName::PauseSession,
               [this] {
                   return QVariantMap{{QStringLiteral("enabled"), state() != SessionState::session_paused}};
               });
}

void MiniPlayerViewModel::abandonSession()
{
    runCommand([this] { return m_sessionTimerService.abandonSession(); }, EventName::AbandonSession);
}

void MiniPlayerViewModel::skipBreathe()
{
    // Without an event the command still runs but leaves no usage record.
    runCommand([this] { return m_sessionTimerService.skipBreathe(); }, std::nullopt);
}

void MiniPlayerViewModel::incrementBy5()
{
    runCommand([this] { return m_sessionTimerService.incrementBy5(); }, EventName::IncrementSessionBy,
               [] {
                   return QVariantMap{{QStringLiteral("minute"), 5}};
               });
}

void MiniPlayerViewModel::decrementBy5()
{
    // Reported as a break decrement in every state, as the event's readers expect.
    runCommand([this] { return m_sessionTimerService.decrementBy5(); }, EventName::DecrementBreakBy,
               [] {
                   return QVariantMap{{QStringLiteral("minute"), 5}};
               });
}

double MiniPlayerViewModel::normalizedProgress() const
{
    switch (state()) {
    case SessionState::breathe:
        return 0;
    case SessionState::session_reflect: {
        // Against a minute whatever the deadline, so a two-minute deadline starts at −1; a deadline passed
        // reads as full, never beyond.
        const double left =
            double(std::max<qint64>(0, m_reflectionModel.now().msecsTo(m_reflectionModel.autoSubmitAt()))) /
            1000.0;
        // With 45 seconds left this gives 0.25, with 15 left 0.75, and with none left 1.
        return 1 - left / 60;
    }
    default:
        return m_countdownTimer.normalizedProgress();
    }
}

QString MiniPlayerViewModel::clockString() const
{
    switch (state()) {
    case SessionState::idle:
        // The kairu:: prefix is needed: inside the class the plain name finds this member, which
        // takes no argument, and hides the free function.
        return kairu::clockString(m_idleViewModel.totalSecond());
    case SessionState::session:
    case SessionState::session_paused:
    case SessionState::rest:
        return m_countdownTimer.secondRemainingDisplay();
    case SessionState::session_end:
    case SessionState::session_reflect:
    case SessionState::rest_end:
        // The ended states show elapsed instead of remaining time. The fraction is cut off, not
        // rounded, so 1500.9 seconds are shown as 1500.
        return kairu::clockString(std::trunc(m_countdownTimer.relativeSecondElapsed()));
    case SessionState::onboarding:
    case SessionState::breathe:
    case SessionState::onboarding_notification:
    case SessionState::onboarding_reminder:
        break;
    }
    // The states without a clock give an empty string.
    return {};
}

double MiniPlayerViewModel::secondElapsed() const
{
    return m_countdownTimer.relativeSecondElapsed();
}

bool MiniPlayerViewModel::isSessionWithoutPause() const
{
    // Here and in the tests below that share their name with a free function, dropping kairu::
    // would make the call find the member itself and fail to compile.
    return kairu::isSessionWithoutPause(state());
}

bool MiniPlayerViewModel::isSession() const
{
    return kairu::isSession(state());
}

bool MiniPlayerViewModel::isPaused() const
{
    return kairu::isPaused(state());
}

bool MiniPlayerViewModel::isRest() const
{
    return kairu::isRest(state());
}

bool MiniPlayerViewModel::isBreathe() const
{
    return state() == SessionState::breathe;
}

bool MiniPlayerViewModel::isSessionReflect() const
{
    return kairu::isSessionReflect(state());
}

bool MiniPlayerViewModel::isSessionEnd() const
{
    return kairu::isSessionEnd(state());
}

bool MiniPlayerViewModel::isRestEnd() const
{
    return kairu::isRestEnd(state());
}

bool MiniPlayerViewModel::isIdleState() const
{
    return kairu::isIdle(state());
}

bool MiniPlayerViewModel::isSessionOrIdle() const
{
    return kairu::isSessionOrIdle(state());
}

bool MiniPlayerViewModel::isRunning() const
{
    return kairu::isRunning(state());
}

void MiniPlayerViewModel::initReflectionModel()
{
    // The text is filled in before arming because the setter also touches the deadline; the arming
    // that follows then has the last word.
    setReflectionText(m_store.formReflectNotes());
    // The reflection model outlives this one and may still hold the callback, hence the guarded
    // pointer. The returned token is what disarm needs; a second call overwrites it, so each
    // arming should be closed by deinitReflectionModel or transitionToSessionFromReflection first.
    m_reflectionArming = m_reflectionModel.arm([self = QPointer<MiniPlayerViewModel>(this)] {
        if (self)
            self->onSessionReflectSubmit();
    });
}

void MiniPlayerViewModel::onSessionReflectSubmit()
{
    // The end is worked out from the countdown, not from the wall clock. A start at 10:00:00 with
    // 1500.25 seconds elapsed becomes 1500250 ms, which gives 10:25:00.250.
    const QDateTime start = m_countdownTimer.startDate();
    const QDateTime end =
        start.addMSecs(qint64(std::llround(m_countdownTimer.relativeSecondElapsed() * 1000.0)));
    // Fetched once, so the list that is checked is also the list that is stored. Nothing has been
    // written to the store yet, so returning early leaves the session as it was.
    const QList<ReflectionViewModel::Pause> pauses = m_reflectionModel.pauses();
    // The user corrects such a pause first; the reflection stays open meanwhile.
    if (RenderPauses::hasPauseOutsideBound(pauses, start, end))
        return;
    // These edits have to reach the store before the event or the break below moves on from the
    // reflection.
    m_store.setMeta(RenderPauses::convertTupleToMetaPauses(pauses));
    // The three slots are intention, project and notes. The notes must be handed over before
    // deinitReflectionModel empties m_reflectionText.
    m_store.updateFreeActiveSession({m_store.mainTask(), std::nullopt, m_reflectionText});
    m_store.setEndDate(end);
    m_store.setSessionTaskType(m_appState.userSelectedDefaultMood());
    // Observers of the countdown redraw with the submitted values.
    m_countdownTimer.setStartDate(m_countdownTimer.startDate());
    // An event supplied by the store decides how the reflection ends and is not tracked here;
    // without one a break starts, which takeBreak reports when it is accepted.
    if (const std::optional<SessionEvent> event = m_store.formReflectSubmitEvent())
        m_store.event(*event);
    else
        takeBreak(TakeRestParams{std::nullopt, std::nullopt, false});
    // Comes last because it empties the text used above. It also disarms the deadline, so a submit
    // by button is not followed by a second one when time runs out.
    deinitReflectionModel();
}

void MiniPlayerViewModel::transitionToSessionFromReflection()
{
    // Disarmed before the transition, so the deadline cannot submit a reflection for a session
    // that is running again. Unlike deinitReflectionModel, this path hands the notes to the store
    // and does not reset its reflection data.
    m_reflectionModel.disarm(m_reflectionArming);
    m_store.updateFreeActiveSession({std::nullopt, std::nullopt, m_reflectionText});
    m_store.transition(SessionState::session, std::nullopt);
}

void MiniPlayerViewModel::deinitReflectionModel()
{
    // Going through the setter touches the deadline once more, so the disarm has to follow it.
    setReflectionText(QString());
    m_reflectionModel.disarm(m_reflectionArming);
    m_store.resetDataOnReflectionSubmit();
}

std::optional<TodoStruct> MiniPlayerViewModel::getActiveTodo() const
{
    return m_todoList.getActiveTodo();
}

TypeaheadInputStyling MiniPlayerViewModel::getInputStyling() const
{
    const bool rounded = isSessionEnd() || isRest() || isRestEnd();
    // Only the last value depends on the state: the small corner radius for an ended session, a
    // break or an ended break, and 0 otherwise.
    return TypeaheadInputStyling{2,
                                 2,
                                 DSWhite(),
                                 DSInput(),
                                 std::numeric_limits<qreal>::infinity(),
                                 rounded ? CONSTANT::CORNER_RADIUS::SM : 0};
}

void MiniPlayerViewModel::handleSubmitTaskName(const QString& name)
{
    // While idle there is no session to edit, so the name goes to the idle model, from which
    // startSessionOnIdleState later takes it.
    if (state() == SessionState::idle)
        m_idleViewModel.setTaskName(name);
    else
        m_store.updateFreeActiveSession({name, std::nullopt, std::nullopt});
}

void MiniPlayerViewModel::handleSubmitTaskSuggestion(const TaskSuggestionInput::SessionSuggestion& suggestion)
{
    if (state() == SessionState::idle) {
        m_idleViewModel.setTaskName(suggestion.suggestion);
        // While idle the project becomes the active one, which startSession reads later. In the
        // other branch it goes to the session alone and the active project is not set here.
        m_projectService.setActiveProject(suggestion.project);
    } else {
        m_store.updateFreeActiveSession({suggestion.suggestion, suggestion.project, std::nullopt});
    }
}

std::function<void(const Project&)>
MiniPlayerViewModel::handleProjectSuggestionClick(bool immediatelyClosePopover)
{
    // The view may keep this callback longer than the model lives, so it holds a guarded pointer
    // and does nothing once the model is gone.
    return [self = QPointer<MiniPlayerViewModel>(this), immediatelyClosePopover](const Project& project) {
        if (!self)
            return;
        // Only the project slot is filled. There is no idle branch, so the choice goes to the
        // store in every state.
        self->m_store.updateFreeActiveSession({std::nullopt, project, std::nullopt});
        if (immediatelyClosePopover)
            self->clearActivePopover();
    };
}

// Outside idle this overwrites the idle model's intention with the session's main task.
void MiniPlayerViewModel::invalidateTaskName()
{
    // Republished unchanged while idle, so the input shows it again.
    if (state() == SessionState::idle)
        m_idleViewModel.setTaskName(m_idleViewModel.taskName());
    else
        m_idleViewModel.setTaskName(m_store.mainTask());
}

void MiniPlayerViewModel::setActivePopover(PopoverToggle popover)
{
    // The latest choice wins over a switch still waiting.
    m_popoverSwitch.cancel();
    if (!m_activePopover) {
        // With nothing open there is nothing to wait for. This also holds during the gap of an
        // earlier switch: a choice made then opens at once, and the cancelled one does not follow.
        setActivePopoverValue(popover);
        return;
    }
    // The requested popover is not compared with the open one, so choosing the open one closes it
    // and opens it again after the delay.
    clearActivePopover();
    // Captures this without a guard, relying on the delay ending together with the model that owns
    // the handle.
    m_popoverSwitch =
        m_scheduler.after(POPOVER_SWITCH_DELAY, [this, popover] { setActivePopoverValue(popover); });
}

void MiniPlayerViewModel::clearActivePopover()
{
    setActivePopoverValue(std::nullopt);
}

MiniPlayerViewModel::IsActiveBinding MiniPlayerViewModel::createIsActiveBindingFor(PopoverToggle popover)
{
    const QPointer<MiniPlayerViewModel> self(this);
    // A model that is gone reads as not active, and so does an empty m_activePopover, since an
    // empty optional never equals a value.
    return IsActiveBinding{[self, popover] { return self && self->m_activePopover == popover; },
                           [self, popover](bool active) {
                               // A field that ends late (a blur reported a turn after it was replaced)
                               // must not close the popover that replaced it.
                               if (self && !active && self->m_activePopover == popover)
                                   self->clearActivePopover();
                           }};
}

void MiniPlayerViewModel::toggleMiniPlayerWindow()
{
    const bool minimized = m_appState.getSessionWindowState() == SessionWindowState::minimized;
    // The new form must be stored first, because toggleWindowBehavior reads it back to decide
    // which way to switch.
    m_appState.saveSessionWindowState(minimized ? SessionWindowState::standard
                                                : SessionWindowState::minimized);
    toggleWindowBehavior();
}

void MiniPlayerViewModel::toggleWindowBehavior()
{
    // A switch can come in the middle of a blink. Resetting first stops the old timer and lets a
    // new blink start from count 0 and opacity 0.
    resetBlinkingTimer();
    if (m_appState.getSessionWindowState() == SessionWindowState::minimized) {
        // Leaving Settings this way gives the window its frame back as any other way does; otherwise the
        // width Settings widened it to would be kept as the standard frame.
        if (m_appState.activeMenu().kind() == MainMenuSelector::Kind::Settings)
            m_appState.setWindowFrameFromSetting();
        // The frame is saved before the style and frame change below, so that the standard
        // geometry is kept and not the mini player's.
        m_appState.saveStandardWindowFrame();
        m_appState.setMinimizedWindowStyle();
        m_appState.setMinimizedWindowFrame();
        m_blinkingTimer = m_scheduler.every(BLINK_INTERVAL, [this] { triggerBlinkingTimer(); });
        // The state listener acts only when the state changes, so the title for the present state
        // has to be set here.
        invalidateWindowTitleBySessionState(state());
    } else {
        // Saved first for the same reason as in the other branch: the calls that follow change the
        // frame.
        m_appState.saveMinimizedWindowFrame();
        m_appState.setStandardWindowStyle();
        m_appState.setStandardWindowFrame();
        // Back on Settings, which widened the window when it was opened and is not opened again.
        if (m_appState.activeMenu().kind() == MainMenuSelector::Kind::Settings)
            m_appState.setWindowFrameToSetting();
        // The state listener is silent in the standard form, so without this the last mini player
        // title would stay.
        m_windowManager->setWindowTitle(standardMainWindowTitle());
        m_appState.handleToggleFloatingWindow();
    }
    m_appState.activateWindow();
    m_appState.setTemporarilyDisableKeyboardShortcut(false);
}

void MiniPlayerViewModel::triggerBlinkingTimer()
{
    setShowBlinkingFrame(true);
    ++m_currentBlinkingTime;
    // Starting from 0 after a reset, the six ticks give 0.5, 0, 0.5, 0, 0.5, 0: three flashes in 6
    // × 167 = 1002 ms.
    setBlinkingOpacity(m_blinkingOpacity == 0 ? 0.5 : 0);
    // The timer repeats until it is cancelled, so this count is what ends the blink, from within
    // its own last tick.
    if (m_currentBlinkingTime >= BLINK_TICKS)
        resetBlinkingTimer();
}

// Also called when nothing is blinking, as on each window switch, and emits both blink signals
// even then.
void MiniPlayerViewModel::resetBlinkingTimer()
{
    m_currentBlinkingTime = 0;
    setBlinkingOpacity(0);
    setShowBlinkingFrame(false);
    m_blinkingTimer.cancel();
}

} // namespace kairu
