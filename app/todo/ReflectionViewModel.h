#pragma once

#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <utility>

namespace kairu {

class Clock;

// The reflection after a focus session: its deadline for the automatic submission and the pauses being
// corrected. One for the process, built by the composition root. The reflection screen joins with the todos
// issue; this is what the mini player drives.
class ReflectionViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(QDateTime autoSubmitAt READ autoSubmitAt WRITE setAutoSubmitAt NOTIFY autoSubmitAtChanged)

public:
    // A pause's start and end.
    using Pause = std::pair<QDateTime, QDateTime>;

    ReflectionViewModel(const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);

    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);
    QDateTime autoSubmitAt() const { return m_autoSubmitAt; }
    void setAutoSubmitAt(const QDateTime& date);
    const QList<Pause>& pauses() const { return m_pauses; }
    void setPauses(const QList<Pause>& pauses);
    // Run once the deadline has passed, again every second until the timer stops.
    void setOnSubmit(std::function<void()> onSubmit) { m_onSubmit = std::move(onSubmit); }

    // Restarts the one-second timer that moves `now` and submits once `now` is past the deadline.
    void initTimer();
    void stopTimer();
    bool isTimerRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void nowChanged(const QDateTime& now);
    void autoSubmitAtChanged(const QDateTime& date);
    void pausesChanged();

private:
    void tick();

    const Clock& m_clock;
    Scheduler& m_scheduler;
    QDateTime m_now;
    QDateTime m_autoSubmitAt;
    QList<Pause> m_pauses;
    std::function<void()> m_onSubmit;
    Cancellable m_timer;
};

} // namespace kairu
