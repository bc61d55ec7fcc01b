#pragma once

#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <chrono>
#include <functional>
#include <utility>

namespace kairu {

class Clock;
class EventControllable;
class SessionMachineService;

// The reflection after a focus session: its deadline for the automatic submission, the time its countdown
// shows and the pauses being corrected. One for the process, built by the composition root and shared by the
// two surfaces that show a reflection (the main window's form and the mini player); the one that armed it
// last owns the submission.
class ReflectionViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(QDateTime autoSubmitAt READ autoSubmitAt WRITE setAutoSubmitAt NOTIFY autoSubmitAtChanged)

public:
    // A pause's start and end.
    using Pause = std::pair<QDateTime, QDateTime>;
    // Names one arming. Two surfaces may overlap for a moment (a transition, a switch of the window's form),
    // so a surface that leaves stops the countdown only while its own arming is the latest.
    using ArmToken = quint64;

    // Until a surface arms the model; no tick runs before that.
    static constexpr std::chrono::seconds initialDelay{30};
    // Quiet time before the automatic submission: for a session started on this device, and elsewhere.
    static constexpr std::chrono::seconds localDelay{60};
    static constexpr std::chrono::seconds remoteDelay{120};

    // The machine tells where the running session was started, the event controller which device this is.
    ReflectionViewModel(const Clock& clock, Scheduler& scheduler, const SessionMachineService& store,
                        const EventControllable& eventController, QObject* parent = nullptr);

    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);
    QDateTime autoSubmitAt() const { return m_autoSubmitAt; }
    void setAutoSubmitAt(const QDateTime& date);
    const QList<Pause>& pauses() const { return m_pauses; }
    void setPauses(const QList<Pause>& pauses);
    // Run once the deadline has passed, again every second until the timer stops.
    void setOnSubmit(std::function<void()> onSubmit) { m_onSubmit = std::move(onSubmit); }
    // Whether one of the app's own dialogs has the input. While it has, the countdown holds where it stands
    // and nothing is submitted; once it is closed the countdown goes on from there.
    void setInputHeldElsewhere(std::function<bool()> held) { m_inputHeldElsewhere = std::move(held); }

    // Restarts the one-second timer that moves `now` and submits once `now` is past the deadline.
    void initTimer();
    void stopTimer();
    bool isTimerRunning() const { return m_timer.isActive(); }

    // The quiet time for the running session, read at each call.
    std::chrono::seconds delay() const;
    // What a surface does when it shows: `now`, the deadline `delay()` from now, its submission, the timer.
    ArmToken arm(std::function<void()> onSubmit);
    // An edit: `now`, then the deadline `delay()` from now.
    void resetDeadline();
    // Stops the timer and forgets the submission, only while `token` names the latest arming.
    void disarm(ArmToken token);

Q_SIGNALS:
    void nowChanged(const QDateTime& now);
    void autoSubmitAtChanged(const QDateTime& date);
    void pausesChanged();

private:
    void tick();

    const Clock& m_clock;
    Scheduler& m_scheduler;
    const SessionMachineService& m_store;
    const EventControllable& m_eventController;
    QDateTime m_now;
    QDateTime m_autoSubmitAt;
    QList<Pause> m_pauses;
    std::function<void()> m_onSubmit;
    std::function<bool()> m_inputHeldElsewhere;
    Cancellable m_timer;
    ArmToken m_latestArming = 0;
};

} // namespace kairu
