// Countdown operations of the session machine; each change of a running countdown is committed as a status.
#include "app/design/types/ToastManagable.h"
#include "app/engine/LongBreakRule.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/notify/types/DSSound.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/GetSessionForLastLast8Hour.h"
#include "app/store/ProjectService.h"
#include "app/sync/types/EventControllable.h"
#include "app/sync/types/EventDispatchable.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

using S = SessionState;

// Whole seconds, fraction dropped toward zero.
qint64 wholeSeconds(double seconds)
{
    // Converting an infinite or NaN double to an integer is undefined in C++, so those become 0.
    // Otherwise 1499.9 gives 1499.
    return std::isfinite(seconds) ? qint64(std::trunc(seconds)) : 0;
}

} // namespace

// Replaces the current session id as well as returning it. Both statusPayload and
// handleSubmitSession come through here, so the id changes with every status built and every focus
// recorded.
QString SessionMachineService::createAndSetNewSessionId()
{
    m_sessionId = m_eventController.generateId();
    return m_sessionId;
}

qint64 SessionMachineService::countdownTotalWholeSeconds() const
{
    return wholeSeconds(m_countdownTimer.totalSecond());
}

// Building a payload is not free of effects: it renews the session id even if the caller never
// commits the result. The project is read once, so the embedded project and its id always agree.
SessionStatusPayload SessionMachineService::statusPayload(const QString& name,
                                                          const std::optional<QString>& notes,
                                                          const QDateTime& startDate, qint64 durationSecond,
                                                          const std::optional<QDateTime>& pauseDate,
                                                          double pauseBuffer, const QList<SessionMeta>& meta,
                                                          const QString& actorId)
{
    const Project project = m_projectService.activeProject();
    SessionStatusPayload p;
    p.id = createAndSetNewSessionId();
    p.name = name;
    p.project = project;
    p.projectId = project.id;
    p.notes = notes;
    p.startDate = startDate;
    p.durationSecond = durationSecond;
    p.pauseDate = pauseDate;
    p.pauseBuffer = pauseBuffer;
    p.meta = meta;
    p.actorId = actorId;
    return p;
}

void SessionMachineService::commitStatus(const SessionStatusType& status)
{
    m_eventControllerRepository.dispatch(EventObject::SessionStatus(status));
}

// Starts the local countdown without committing a status or changing state. The default length is
// in minutes and is converted, so 25 becomes 1500 seconds. Through stopTimer it also clears the
// collected pauses.
void SessionMachineService::startTimer(std::optional<QDateTime> startDate, std::optional<qint64> forSecond)
{
    const QDateTime start = startDate.value_or(m_clock.now());
    stopTimer();
    m_countdownTimer.overrideTimer(start, std::nullopt, double(forSecond.value_or(sessionDuration() * 60)),
                                   0.0);
}

void SessionMachineService::startSessionTimerAndSyncState(const QString& taskName,
                                                          std::optional<qint64> forSecond,
                                                          const std::optional<QString>& notes)
{
    Q_UNUSED(taskName) // the status is named after the main task, which every caller passes
    const QDateTime now = m_clock.now();
    // The length and the start are fixed once and given to both the status and the countdown, so
    // the two cannot differ.
    const qint64 seconds = forSecond.value_or(sessionDuration() * 60);
    // Committed before startTimer, which empties the pause list this payload copies from. Notes
    // passed by the caller win even when they are an empty string; the form's notes are used only
    // when none were passed.
    commitStatus(SessionStatusType::StartSession(statusPayload(mainTask(), notes.value_or(m_formReflectNotes),
                                                               now, seconds, std::nullopt, 0, m_meta,
                                                               m_eventController.actorId())));
    startTimer(now, seconds);
}

// Puts a focus back into the running state with a new start and length. From a pause,
// handleUnpause first adds the pause to the list and commits a status of its own, so two statuses
// go out and the second carries the new length.
void SessionMachineService::overrideSessionTimerAndSyncState(const QDateTime& startDate, qint64 totalSecond)
{
    // The pause ends here without a transition of its own: the one below is the change the caller made.
    if (m_state == S::session_paused)
        handleUnpause();
    syncSessionCountdown(startDate, totalSecond);
    transition(S::session);
}

// Changes the countdown and commits it, but leaves the state alone, which lets an ended focus be
// adjusted without running again. The start and pause values are read back after the override, so
// the status describes the countdown as it now stands. Unlike the break counterpart, the collected
// pauses are kept.
void SessionMachineService::syncSessionCountdown(const QDateTime& startDate, qint64 totalSecond)
{
    m_countdownTimer.overrideTimer(startDate, std::nullopt, double(totalSecond), std::nullopt);
    commitStatus(SessionStatusType::StartSession(statusPayload(
        mainTask(), m_formReflectNotes, m_countdownTimer.startDate(), totalSecond,
        m_countdownTimer.pauseDate(), m_countdownTimer.pauseBuffer(), m_meta, m_eventController.actorId())));
}

// A step moves the planned end by exactly its minutes, also once that end has passed: counted from the
// elapsed time, "-5" after a long overrun would lengthen the period.
qint64 SessionMachineService::countdownTotalMovedBy(double minutes) const
{
    // From a total of 1500 seconds, +5 gives 1800 and -5 gives 1200. From 200 seconds, -5 would
    // give -100 and is raised to 0.
    return std::max<qint64>(wholeSeconds(m_countdownTimer.totalSecond() + minutes * 60.0), 0);
}

// An ended period whose moved end is still behind us stays ended: running again would only end it at once,
// replaying the end's sound, hook and notification.
bool SessionMachineService::endStaysPassed(qint64 totalSecond) const
{
    // With 2400 seconds elapsed, a total moved from 1500 to 1800 is still behind and the period
    // stays ended; moved to 2700 it runs again. Equality counts as passed. A period that is not in
    // an ended state always answers false.
    return (m_state == S::session_end || m_state == S::rest_end) &&
           double(totalSecond) <= m_countdownTimer.relativeSecondElapsed();
}

void SessionMachineService::extendSessionTimerAndSyncState(double minutes)
{
    const qint64 total = countdownTotalMovedBy(minutes);
    if (endStaysPassed(total))
        syncSessionCountdown(m_countdownTimer.startDate(), total);
    else
        overrideSessionTimerAndSyncState(m_countdownTimer.startDate(), total);
}

// Mirrors the focus version, but both branches pass through syncRestCountdown, so the pause list
// is emptied whichever is taken.
void SessionMachineService::extendRestTimerAndSyncState(qint64 minutes)
{
    const qint64 total = countdownTotalMovedBy(double(minutes));
    if (endStaysPassed(total))
        syncRestCountdown(m_countdownTimer.startDate(), total);
    else
        overrideRestTimerAndSyncState(m_countdownTimer.startDate(), total);
}

// Pauses collected during the focus are dropped so that they cannot end up in the break, and the
// pause buffer restarts at zero. This part is local; syncRestCountdown adds the status.
void SessionMachineService::overrideLocalRestTimer(const QDateTime& startDate, qint64 forSecond)
{
    m_meta.clear();
    m_countdownTimer.overrideTimer(startDate, std::nullopt, double(forSecond), 0.0);
}

// The countdown and its status are in place before the transition, so whatever reacts to the rest
// state finds the new values.
void SessionMachineService::overrideRestTimerAndSyncState(const QDateTime& startDate, qint64 totalSecond)
{
    syncRestCountdown(startDate, totalSecond);
    transition(S::rest);
}

void SessionMachineService::syncRestCountdown(const QDateTime& startDate, qint64 totalSecond)
{
    overrideLocalRestTimer(startDate, totalSecond);
    commitStatus(SessionStatusType::StartRest(
        statusPayload(mainTask(), QString(), m_countdownTimer.startDate(), totalSecond, std::nullopt, 0, {},
                      m_eventController.actorId())));
}

// Chooses the length of a break, commits it and starts the countdown; the transition to rest is
// left to the caller. A request of 60 seconds or more is used as given, while 59 goes through the
// long break rule like no request at all.
void SessionMachineService::startRestTimerAndSyncState(const std::optional<QDateTime>& startDate,
                                                       std::optional<qint64> forSecond)
{
    const qint64 longBreakSecond = longRestDuration() * 60;
    qint64 length = 0;
    // A requested break shorter than a minute counts as no request.
    if (!forSecond || *forSecond < 60) {
        // An invalid date means no long break is on record, and is passed on as no lower bound
        // instead of as a date.
        const QDateTime lastLongBreak = m_appState.lastLongBreakDate();
        const QList<SessionTaskStruct> recent = m_dataController.getLast8HourSessions(
            lastLongBreak.isValid() ? std::optional<QDateTime>(lastLongBreak) : std::nullopt);
        if (checkIfUserNeedLongBreak(recent, qint64(m_appState.longRestAfterFocusMinute()) * 60,
                                     longBreakSecond, m_clock.now())) {
            length = longBreakSecond;
            m_toastQueue.add(ToastMessage{
                QStringLiteral("$well_done"), QStringLiteral("$long_break_triggered_subtitle"), {}});
            // The setting silences only the sound; the toast is shown either way.
            if (m_settingModelContainer[&UserSettingOptional::playEndingSoon])
                m_soundPlayer.playOnce(DSSound::achievement());
        } else {
            length = shortRestDuration() * 60;
        }
    } else {
        length = *forSecond;
    }
    // Judged by length, not by how it was chosen: with a long break of 900 seconds, a requested
    // 1200 also counts as one and a requested 600 does not. This must follow the rule above, which
    // needs the date of the previous long break.
    if (length >= longBreakSecond)
        m_appState.setLastLongBreakDate(m_clock.now());
    // Resolved once, so that the status and the countdown share the same start.
    const QDateTime start = startDate.value_or(m_clock.now());
    m_meta.clear();
    commitStatus(SessionStatusType::StartRest(statusPayload(
        mainTask(), QString(), start, length, std::nullopt, 0, {}, m_eventController.actorId())));
    startTimer(start, length);
}

// Stops locally and tells no one else; use stopTimerAndSyncStatus when the end has to be committed
// too.
void SessionMachineService::stopTimer()
{
    m_countdownTimer.stop();
    resetStatus();
}

void SessionMachineService::stopTimerAndSyncStatus()
{
    m_countdownTimer.stop();
    // The end status carries an empty name, no pauses and a duration of 0, so it does not depend
    // on the list that is cleared after it.
    commitStatus(
        SessionStatusType::EndTimer(statusPayload(QString(), std::nullopt, m_countdownTimer.startDate(), 0,
                                                  std::nullopt, 0, {}, m_eventController.actorId())));
    resetStatus();
}

// Reports a focus as running again after a pause. It is called from within the unpause, before any
// transition, so session_paused is the expected state; the pause values come from the arguments
// instead of the countdown.
void SessionMachineService::invalidatePausedSessionStatus(const std::optional<QDateTime>& pauseDate,
                                                          double pauseBuffer)
{
    if (m_state != S::session_paused)
        return;
    commitStatus(SessionStatusType::StartSession(statusPayload(
        mainTask(), m_formReflectNotes, m_countdownTimer.startDate(), countdownTotalWholeSeconds(), pauseDate,
        pauseBuffer, m_meta, m_eventController.actorId())));
}

// Describes the present state as a status without committing it. An ended or reflecting focus
// still maps to StartSession, and an ended break to StartRest. States without a mapping, idle
// among them, return before a payload is built and so keep the session id.
std::optional<SessionStatusType>
SessionMachineService::convertCurrentSessionStateToSessionStatusType(bool localAction)
{
    std::optional<SessionStatusType::Kind> kind;
    switch (m_state) {
    case S::session_paused:
        kind = SessionStatusType::Kind::PauseSession;
        break;
    case S::breathe:
    case S::session:
    case S::session_end:
    case S::session_reflect:
        kind = SessionStatusType::Kind::StartSession;
        break;
    case S::rest:
    case S::rest_end:
        kind = SessionStatusType::Kind::StartRest;
        break;
    default:
        return std::nullopt;
    }
    // A local action is signed with this device's actor id; otherwise the status keeps the actor
    // stored as its origin.
    const QString actor = localAction ? m_eventController.actorId() : m_originActorId;
    return SessionStatusType(*kind,
                             statusPayload(mainTask(), m_formReflectNotes, m_countdownTimer.startDate(),
                                           countdownTotalWholeSeconds(), m_countdownTimer.pauseDate(),
                                           m_countdownTimer.pauseBuffer(), m_meta, actor));
}

// Commits the current state again under the local actor and a new session id, and does nothing in
// states that have no status.
void SessionMachineService::invalidateSessionStatus()
{
    if (auto status = convertCurrentSessionStateToSessionStatusType(true))
        commitStatus(*status);
}

} // namespace kairu
