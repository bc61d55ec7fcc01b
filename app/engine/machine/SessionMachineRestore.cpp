// Abandon and undo, and the restoration of a status that came from outside the running countdown.
#include "app/design/types/ToastManagable.h"
#include "app/engine/EngineLog.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/sync/types/EventControllable.h"
#include "platform/codable/Json.h"
#include "platform/time/Clock.h"

#include <QPointer>

namespace kairu {

namespace {

using S = SessionState;

// Narrower than the focus side in transition(): breathing and reflection do not count, so a remote
// focus arriving then still triggers its start hook.
bool isFocusSide(SessionState state)
{
    return state == S::session || state == S::session_paused || state == S::session_end;
}

} // namespace

void SessionMachineService::setAbandonSessionUndoModel(std::optional<AbandonSessionStatusUndoModel> model)
{
    // An absent record is stored as JSON null, a record that cannot be encoded as empty data: both read as
    // none.
    auto encoded = model ? encoder().encode(*model) : JsonResult<QByteArray>(QByteArrayLiteral("null"));
    if (!encoded)
        qCWarning(lcEngine).noquote() << "The abandoned session's undo record could not be encoded:"
                                      << encoded.error().localizedDescription();
    // A failed encoding writes empty data over any earlier record, so a restart does not bring
    // back an older session in its place.
    const bool stored = Defaults::standard()->setData(abandonSessionKey, encoded.value_or(QByteArray()));
    if (!stored)
        qCWarning(lcEngine) << "The abandoned session's undo record could not be stored";
    // Undo is offered only for a record that a restart would find too.
    m_abandonSessionUndoModel = encoded && stored ? std::move(model) : std::nullopt;
}

void SessionMachineService::persistUndoAbandonModel()
{
    // With nothing convertible the earlier record stays untouched. Callers run this before
    // stopping the timer, as the status is taken from the current session.
    if (auto status = convertCurrentSessionStateToSessionStatusType(true))
        setAbandonSessionUndoModel(AbandonSessionStatusUndoModel{m_clock.now(), toSessionStatus(*status)});
}

void SessionMachineService::maybeShowAbandonedSessionNotification()
{
    if (!m_abandonSessionUndoModel)
        return;
    // At exactly the window's end the offer is gone; the record itself is not cleared here.
    if (m_clock.now() >= m_abandonSessionUndoModel->date.addSecs(abandonUndoWindowSecond))
        return;
    // A copy, because a later abandon may replace the member while the toast is still up; the
    // guarded pointer turns the action into nothing once the machine is destroyed.
    const AbandonSessionStatusUndoModel captured = *m_abandonSessionUndoModel;
    QPointer<SessionMachineService> self(this);
    m_toastQueue.add(
        ToastMessage{QStringLiteral("$undo_action"), QStringLiteral("$session_abandoned"), [self, captured] {
                         if (self)
                             self->undoAbandon(captured);
                     }});
}

void SessionMachineService::undoAbandon(const AbandonSessionStatusUndoModel& model)
{
    // Only an idle machine takes the abandoned session back: anything started since then is never replaced
    // unrecorded. A refused undo is not offered again.
    if (m_state != S::idle) {
        qCInfo(lcEngine).noquote() << "Undo of the abandoned session ignored in state" << toString(m_state);
        setAbandonSessionUndoModel(std::nullopt);
        return;
    }
    // Forced, since the freshness test in restoreTimerState() could take a status of this device
    // for an old one and drop it.
    event(SessionEvent::overrideState(model.sessionStatus, true));
    invalidateSessionStatus();
    setAbandonSessionUndoModel(std::nullopt);
}

// Applies a status from the server or an undo: it checks freshness, takes over task, id, meta and
// notes, fires hooks for a phase begun elsewhere, then sets the countdown and transitions under
// the sender's actor id.
void SessionMachineService::restoreTimerState(const SessionStatusType& sessionStatusType, bool force)
{
    const SessionStatusPayload& payload = sessionStatusType.payload();
    if (!payload.actorId)
        return;
    const QString& actorId = *payload.actorId;
    const bool fromAnotherDevice = actorId != m_eventController.actorId();
    if (!force) {
        // A different id is enough from another device, but an own status must have a greater id
        // in string order. With "m5" current, "m3" is taken from elsewhere and dropped when it is
        // our own.
        const bool fresh = fromAnotherDevice ? payload.id != m_sessionId : m_sessionId < payload.id;
        if (!fresh) {
            qCInfo(lcEngine) << "STOP RE-RENDERING!";
            return;
        }
    }
    const QDateTime now = m_clock.now();
    const std::optional<SessionState> newState = toSessionState(sessionStatusType, now);
    const SessionStatusType::Kind kind = sessionStatusType.kind();

    // Seconds against minutes: with a long break of 15, a rest of 900 s counts as long and 899 s
    // does not.
    if (kind == SessionStatusType::Kind::StartRest && payload.durationSecond >= longRestDuration() * 60)
        m_appState.setLastLongBreakDate(now);
    updateFreeActiveSession({payload.name, payload.project, std::nullopt});
    m_sessionId = payload.id;
    m_meta = payload.meta;
    if (payload.notes && *payload.notes != m_formReflectNotes)
        setFormReflectNotes(*payload.notes);

    switch (kind) {
    case SessionStatusType::Kind::StartSession:
        // m_state is still the state before this status, so extending or resuming a focus already
        // shown here triggers no second start hook.
        if (fromAnotherDevice && !isFocusSide(m_state))
            triggerAppleScriptHook(Intent::sessionStart, true);
        break;
    case SessionStatusType::Kind::StartRest:
        if (fromAnotherDevice && !isRest(m_state))
            triggerAppleScriptHook(Intent::breakStart, true);
        break;
    case SessionStatusType::Kind::EndTimer:
        if (m_state == S::idle)
            break;
        if (fromAnotherDevice)
            triggerAppleScriptHook(Intent::stopWorking, true);
        propagateTask();
        m_countdownTimer.stop();
        // An ended timer finishes here; newState is empty for it, so the countdown is not touched
        // again below.
        transition(S::idle, actorId);
        break;
    case SessionStatusType::Kind::PauseSession:
        if (fromAnotherDevice && !isFocusSide(m_state))
            triggerAppleScriptHook(Intent::sessionPause, true);
        break;
    }
    if (!newState)
        return;

    m_countdownTimer.overrideTimer(payload.startDate, payload.pauseDate, double(payload.durationSecond),
                                   payload.pauseBuffer);
    if (*newState == S::session_paused && payload.pauseDate)
        m_countdownTimer.overridePause(*payload.pauseDate);
    // A breathing exercise in progress is not cut short by a focus status.
    const SessionState target = m_state == S::breathe && isFocusSide(*newState) ? S::breathe : *newState;
    // The actor id makes transition() hold back local reminders for another device's timer.
    transition(target, actorId);
}

} // namespace kairu
