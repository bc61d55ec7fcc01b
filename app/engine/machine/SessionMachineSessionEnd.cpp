// Tick, pause and the end of a focus or a break.
#include "app/engine/OverflowTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/guards/types/WebsiteBlockable.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/PresenceSoundLoopable.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/MacStatusBarUpdatable.h"
#include "app/store/ProjectService.h"
#include "app/sync/types/EventControllable.h"
#include "app/sync/types/EventDispatchable.h"
#include "platform/time/Clock.h"

#include <chrono>

namespace kairu {

namespace {

using S = SessionState;

// A focus this short or shorter is not worth a record.
constexpr double minimumRecordedFocusSecond = 30;
// A break is kept when it lasted a minute, or when it has notes.
constexpr double minimumRecordedBreakSecond = 60;
// A break left running is recorded as at most two hours.
constexpr qint64 longestRecordedBreakSecond = 7200;

} // namespace

// Redraws the menu bar, schedules the website check and detects the end of a period. An overflowed
// countdown ends a period only while the state is session or rest, so a paused period, or one
// already moved to its ended state, does not end again on later ticks.
void SessionMachineService::onTick(CountdownTimer::State countdownState)
{
    const double progress = m_countdownTimer.normalizedProgress();
    if (m_menubar)
        m_menubar->updateMenuBarButton(progress, mainTask(), m_state);
    if (auto front = m_workspace.frontmostApplication()) {
        // The bundle identifier is optional, so an application without one is passed over; the
        // lowercased form is what gets compared with the supported browsers.
        if (front->bundleIdentifier &&
            m_websiteBlocker.isSupportedBrowser(front->bundleIdentifier->toLower()))
            m_websiteBlockerRun = m_scheduler.after(std::chrono::milliseconds(300),
                                                    [this] { m_websiteBlocker.runWebsiteBlocker(); });
    }
    if ((m_state == S::session || m_state == S::rest) &&
        countdownState == CountdownTimer::State::Overflowed) {
        onSessionEnd();
        event(SessionEvent(SessionEventKind::timerEnds));
        // The state is read again because the timerEnds event may have changed it. Only a focus
        // that reached session_end goes on to an automatic break; the end of a break does not
        // start another one.
        if (m_appState.autoBreakMode() && m_state == S::session_end) {
            event(SessionEvent::takeRest(TakeRestParams{std::nullopt, std::nullopt, false}));
            m_instr.track(UsageInstrumentation::EventName::TakeABreak,
                          {{QStringLiteral("source"), QStringLiteral("SettingAutoBreakMode")}});
        }
    }
}

// Drops the pauses collected for the current period. Both ways of stopping the timer end here, so
// a status or record that needs the pauses must be built before the stop.
void SessionMachineService::resetStatus()
{
    m_meta.clear();
}

void SessionMachineService::resetDataOnReflectionSubmit()
{
    m_formReflectSubmitEvent.reset();
    setFormReflectNotes(QString());
}

void SessionMachineService::propagateTask()
{
    resetDataOnReflectionSubmit();
}

// Runs from onTick before the timerEnds event, so the state is still session or rest at this
// point.
void SessionMachineService::onSessionEnd()
{
    m_appState.handleShowWindowOnTopWhenTimerEnds();
}

void SessionMachineService::handlePause()
{
    // The countdown is paused first because the status below reads the pause date and buffer back
    // from it.
    m_countdownTimer.pause();
    commitStatus(SessionStatusType::PauseSession(statusPayload(
        mainTask(), std::nullopt, m_countdownTimer.startDate(), countdownTotalWholeSeconds(),
        m_countdownTimer.pauseDate(), m_countdownTimer.pauseBuffer(), m_meta, m_eventController.actorId())));
    triggerAppleScriptHook(Intent::sessionPause, false);
    transition(S::session_paused);
}

// Does not leave session_paused itself: the caller makes the transition. The callback relies on
// that, since invalidatePausedSessionStatus commits nothing in another state.
void SessionMachineService::handleUnpause()
{
    m_countdownTimer.unpause([this](const QDateTime& pauseDate, const QDateTime& now, double pauseBuffer) {
        onPauseEnd(pauseDate, now, pauseBuffer);
    });
    triggerAppleScriptHook(Intent::sessionUnpause, false);
}

void SessionMachineService::onPauseEnd(const QDateTime& pauseDate, const QDateTime& now, double pauseBuffer)
{
    // The finished pause joins the list before the status is built, so the committed status
    // already contains it.
    m_meta.append(SessionMeta{SessionMetaType::PAUSE, pauseDate, now});
    invalidatePausedSessionStatus(pauseDate, pauseBuffer);
}

// Records a finished focus or break under a new id. At exactly 30 seconds or less it returns
// early: nothing is tracked or dispatched and the current session id stays as it was.
void SessionMachineService::handleSubmitSession(SessionTaskType type, const QString& name,
                                                const QString& notes, const QDateTime& startDate,
                                                const QDateTime& endDate)
{
    const QString trimmedName = name.trimmed();
    const QString trimmedNotes = notes.trimmed();
    const bool hasNotes = !trimmedNotes.isEmpty();
    if (secondsBetween(startDate, endDate) <= minimumRecordedFocusSecond)
        return;
    m_instr.track(type == SessionTaskType::rest ? UsageInstrumentation::EventName::AddBreak
                                                : UsageInstrumentation::EventName::AddSession,
                  {{QStringLiteral("source"), QStringLiteral("SessionTimer")},
                   {QStringLiteral("has_notes"), hasNotes}});
    SessionTaskStruct task;
    task.id = createAndSetNewSessionId();
    task.name = trimmedName;
    task.notes = trimmedNotes;
    task.startDate = startDate;
    task.endDate = endDate;
    task.type = type;
    task.projectId = m_projectService.activeProject().id;
    // Only pauses strictly inside the period are kept. For 10:00 to 10:25, a pause from 10:05 to
    // 10:08 is copied, while one that starts at 10:00 sharp or ends after 10:25 is left out whole,
    // not cut to fit.
    for (const SessionMeta& pause : m_meta)
        if (pause.startDate > startDate && pause.endDate < endDate)
            task.meta.append(pause);
    m_eventControllerRepository.dispatch(EventObject::Session(SessionType::AddSession{task}));
}

void SessionMachineService::maybeLogRest()
{
    // Both the minimum and the cap count from this shifted start. A break whose countdown began 60
    // seconds ago has elapsed 59 and is not recorded unless it has notes.
    const QDateTime start = m_countdownTimer.startDate().addSecs(1);
    const QDateTime now = m_clock.now();
    const QString id = m_eventController.generateId();
    const double elapsed = secondsBetween(start, now);
    // The notes are not trimmed here, so even a single space keeps a short break.
    if (elapsed >= minimumRecordedBreakSecond || !m_formReflectNotes.isEmpty()) {
        m_instr.track(UsageInstrumentation::EventName::AddBreak,
                      {{QStringLiteral("source"), QStringLiteral("SessionTimer")}});
        SessionTaskStruct task;
        task.id = id;
        task.name = mainTask();
        task.notes = m_formReflectNotes;
        task.startDate = start;
        // With 9000 seconds elapsed the record ends 7200 seconds after its start; with 600 it ends
        // now.
        task.endDate =
            elapsed >= double(longestRecordedBreakSecond) ? start.addSecs(longestRecordedBreakSecond) : now;
        task.type = SessionTaskType::rest;
        m_eventControllerRepository.dispatch(EventObject::Session(SessionType::AddSession{task}));
    }
    // The break's notes went into its record; a focus started from here must not carry them again.
    setFormReflectNotes(QString());
}

// Acts only in idle, so a late call cannot stop a countdown that belongs to a running, paused or
// ended period. Stopping the timer also clears the collected pauses.
void SessionMachineService::clearAllScheduledSoundNotifications()
{
    if (m_state != S::idle)
        return;
    stopTimer();
    m_presenceTimer.clearPresenceTimer();
    m_overflowTimer.clearOverflowTimer();
    m_appNotification.clearTimerNotifications();
}

} // namespace kairu
