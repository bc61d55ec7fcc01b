/*
 * Loads the reflection form from the countdown and the clock, watches for edits, and writes the
 * result back to the session engine. appear() loads the dates before it reads them to pick the
 * pauses, and subscribes last. A submission comes either from the armed callback or from a direct
 * call to handleSubmit(), and both take the same path. disappear() undoes appear() and can be
 * called repeatedly.
 */
#include "app/main/ReflectionFormModel.h"

#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/main/DatePickerModel.h"
#include "app/main/RenderPauses.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "platform/time/Clock.h"

namespace kairu {

ReflectionFormModel::ReflectionFormModel(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(collaborators)
{
}

ReflectionFormModel::~ReflectionFormModel()
{
    // The armed callback captures `this`, so it has to be withdrawn before the object goes away.
    disappear();
}

void ReflectionFormModel::handleOnAppear()
{
    m_c.datePickerModel.setStartDate(m_c.countdownTimer.startDate());
    m_c.datePickerModel.setEndDate(m_c.clock.now());
    m_sessionTaskType = m_c.appState.userSelectedDefaultMood();
}

void ReflectionFormModel::appear()
{
    // Showing the form twice in a row would otherwise connect each edit signal a second time and
    // lose the earlier arming token.
    disappear();
    handleOnAppear();
    // The token identifies this arming, so that disappear() can hand back exactly the one it made.
    m_arming = m_c.model.arm([this] { handleSubmit(); });
    m_shown = true;
    m_c.model.setPauses(RenderPauses::pausesStrictlyInside(m_c.store.meta(), m_c.datePickerModel.startDate(),
                                                           m_c.datePickerModel.endDate()));

    // Any edit but the mood pushes the automatic submission back; connected after the preload so that the
    // form's own set-up is not taken for an edit.
    ReflectionViewModel* model = &m_c.model;
    // Captures the model alone; passing `this` as the connection's context ends the connection
    // with the form.
    const auto reset = [model] { model->resetDeadline(); };
    m_subscriptions = {
        connect(model, &ReflectionViewModel::pausesChanged, this, reset),
        connect(&m_c.datePickerModel, &DatePickerModel::startDateChanged, this, reset),
        connect(&m_c.datePickerModel, &DatePickerModel::endDateChanged, this, reset),
        connect(&m_c.store, &SessionMachineService::formReflectNotesChanged, this, reset),
        connect(&m_c.store, &SessionMachineObservable::activeSessionChanged, this, reset),
        connect(&m_c.appState, &AppState::userSelectedDefaultMoodChanged, this, reset),
        connect(&m_c.projectService, &ProjectService::activeProjectChanged, this, reset),
    };
}

void ReflectionFormModel::disappear()
{
    // Without a preceding appear() the token is just its initial 0 or one already handed back, so
    // it is not passed on.
    if (m_shown)
        m_c.model.disarm(m_arming);
    m_shown = false;
    for (const QMetaObject::Connection& subscription : std::as_const(m_subscriptions))
        disconnect(subscription);
    m_subscriptions.clear();
}

bool ReflectionFormModel::hasPauseOutsideBound() const
{
    return RenderPauses::hasPauseOutsideBound(m_c.model.pauses(), m_c.datePickerModel.startDate(),
                                              m_c.datePickerModel.endDate());
}

void ReflectionFormModel::handleSubmit()
{
    // All three values are read and checked before the first write, so a refused submission leaves
    // the engine as it was.
    const QList<RenderPauses::PauseTuple> pauses = m_c.model.pauses();
    const QDateTime startDate = m_c.datePickerModel.startDate();
    const QDateTime endDate = m_c.datePickerModel.endDate();
    if (RenderPauses::hasPauseOutsideBound(pauses, startDate, endDate))
        return;
    m_c.store.setMeta(RenderPauses::convertTupleToMetaPauses(pauses));
    m_c.store.setEndDate(endDate);
    m_c.store.setSessionTaskType(m_sessionTaskType);
    m_c.countdownTimer.setStartDate(startDate);
    // A stored event means something else led to the reflection: it is replayed, and no break is
    // started.
    if (const std::optional<SessionEvent> event = m_c.store.formReflectSubmitEvent()) {
        m_c.store.event(*event);
        return;
    }
    // A refused break is dropped: the form stays and the countdown tries again a second later.
    if (m_c.sessionTimerService.startBreak())
        m_c.instr.track(UsageInstrumentation::EventName::TakeABreak,
                        {{QStringLiteral("source"), QStringLiteral("ReflectionViewSubmitButton")}});
}

QString ReflectionFormModel::durationText() const
{
    HourMinuteSecond duration = m_c.datePickerModel.hourMinDuration();
    // With the seconds cleared, 1h 5min 40s is worded from 3900 seconds instead of 3940.
    duration.second = 0;
    QString text = convertSecondToHHMM(double(DatePickerModel::totalSecond(duration)), true, false, true) +
                   QLatin1Char(' ');
    // This comes from the countdown, not from the pauses being edited in the form.
    const double pauseBuffer = m_c.countdownTimer.pauseBuffer();
    if (pauseBuffer > 0)
        text += QStringLiteral("— ") + convertSecondToHHMM(pauseBuffer, true, false, true) +
                QStringLiteral(" pauses");
    return text;
}

} // namespace kairu
