#pragma once

#include "app/model/session/SessionTaskType.h"
#include "app/todo/ReflectionViewModel.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

namespace kairu {

class AppState;
class Clock;
class CountdownTimer;
class DatePickerModel;
class Instrumentable;
class ProjectService;
class SessionMachineService;
class SessionTimerServicable;

// The rules of the reflection form, apart from its widgets: what it starts from, the edits that postpone the
// automatic submission, the pause-bounds rule and the submission that hands everything to the session engine.
// GUI thread only.
class ReflectionFormModel : public QObject
{
    Q_OBJECT

public:
    // Everything outlives the form.
    struct Collaborators
    {
        SessionMachineService& store;
        CountdownTimer& countdownTimer;
        DatePickerModel& datePickerModel;
        ReflectionViewModel& model;
        AppState& appState;
        ProjectService& projectService;
        SessionTimerServicable& sessionTimerService;
        Instrumentable& instr;
        const Clock& clock;
    };

    explicit ReflectionFormModel(Collaborators collaborators, QObject* parent = nullptr);
    // Disarms, as the form leaving would.
    ~ReflectionFormModel() override;

    // The countdown's start, now as the end, the default mood.
    void handleOnAppear();
    // The form shown: `handleOnAppear`, the armed countdown, the recorded pauses strictly inside the session
    // and the edits that postpone the deadline.
    void appear();
    // The form gone: the countdown stops (unless another surface armed it since) and the edits are no longer
    // watched.
    void disappear();

    bool hasPauseOutsideBound() const;
    // Writes the pauses, end, mood and start into the engine, then replays what led to the reflection or
    // starts a break. Does nothing while a pause lies outside the session.
    void handleSubmit();
    // The collapsed focus row: "1h 5min" and, after a pause, "— 3min pauses".
    QString durationText() const;

    SessionTaskType sessionTaskType() const { return m_sessionTaskType; }
    void setSessionTaskType(SessionTaskType type) { m_sessionTaskType = type; }
    // Where the mood picker writes: the form's own state, so picking does not postpone the deadline.
    SessionTaskType& sessionTaskTypeRef() { return m_sessionTaskType; }

private:
    Collaborators m_c;
    SessionTaskType m_sessionTaskType = SessionTaskType::partialFocus;
    QList<QMetaObject::Connection> m_subscriptions;
    ReflectionViewModel::ArmToken m_arming = 0;
    bool m_shown = false;
};

} // namespace kairu
