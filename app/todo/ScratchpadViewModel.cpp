#include "app/todo/ScratchpadViewModel.h"

#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionState.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>
#include <QPointer>

namespace kairu {

ScratchpadViewModel::ScratchpadViewModel(SessionMachineService& sessionMachine,
                                         SessionTimerServicable& sessionTimerService, const Clock& clock,
                                         Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_store(sessionMachine), m_sessionTimerService(sessionTimerService), m_clock(clock),
      m_scheduler(scheduler), m_rerenderId(timeText(clock))
{
}

ScratchpadViewModel::~ScratchpadViewModel()
{
    clean();
}

QString ScratchpadViewModel::timeText(const Clock& clock)
{
    return QString::number(double(clock.nowMSecsSinceEpoch()) / 1000.0, 'f', 3);
}

void ScratchpadViewModel::setNotes(const QString& notes)
{
    m_notes = notes;
    Q_EMIT notesChanged(m_notes);
    // Every set after setup() goes through the quiet second, the engine's changes mirrored here too: those
    // equal the engine's notes when delivered, so they are not sent back.
    if (m_edits)
        m_edits->send(m_notes);
}

void ScratchpadViewModel::setRerenderId(const QString& rerenderId)
{
    m_rerenderId = rerenderId;
    Q_EMIT rerenderIdChanged(m_rerenderId);
}

void ScratchpadViewModel::setup()
{
    clean();
    setNotes(m_store.formReflectNotes());
    m_edits = std::make_shared<Debouncer<QString>>(m_scheduler, editDebounce, [this](const QString& notes) {
        if (notes == m_store.formReflectNotes())
            return;
        const QPointer<ScratchpadViewModel> self(this);
        m_delivering = true;
        send(notes);
        if (self)
            m_delivering = false;
    });
    // Followed at once, not on a later turn: a screen that goes away right after the engine moved on to
    // another session must not send this session's text into it.
    m_engineNotes = connect(&m_store, &SessionMachineService::formReflectNotesChanged, this,
                            &ScratchpadViewModel::followEngine);
    setRerenderId(timeText(m_clock));
}

void ScratchpadViewModel::clean()
{
    disconnect(m_engineNotes);
    if (m_delivering && m_edits)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [kept = m_edits] { (void)kept; }, Qt::QueuedConnection);
    m_edits.reset();
}

void ScratchpadViewModel::persistNotesToStore()
{
    if (m_notes == m_store.formReflectNotes() || send(m_notes))
        return;
    // The focus has just ended into its reflection, which records these same notes: what the last burst of
    // typing left goes there, as the reflection form writes it, instead of being lost with the screen.
    if (m_store.state() == SessionState::session_reflect)
        m_store.updateFreeActiveSession({.name = std::nullopt, .project = std::nullopt, .notes = m_notes});
}

void ScratchpadViewModel::followEngine(const QString& notes)
{
    if (notes == m_notes)
        return;
    setNotes(notes);
    setRerenderId(timeText(m_clock));
}

bool ScratchpadViewModel::send(const QString& notes)
{
    UpdateActiveSessionParams payload;
    payload.notes = notes;
    // Refused outside a focus session or a break; the text then stays here only, as the user sees it.
    return m_sessionTimerService.updateActiveSession(payload).has_value();
}

} // namespace kairu
