#pragma once

#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QObject>

namespace kairu {

class Clock;

// The clock of the running item's relative texts ("2 hours ago"): `now` moves once a minute, which is as
// often as those texts change. Build it on the GUI thread; its ticks run there.
class TimerTimelineItemViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)

public:
    static constexpr Scheduler::Duration refreshInterval{60'000};

    // Reads the time at once and starts the minute tick.
    TimerTimelineItemViewModel(const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);

    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);

    // Stops the tick; the owner calls it when its view leaves the screen. Later calls do nothing.
    void onDisappear();
    // Its view shows again: reads the time at once and starts the tick again. Does nothing while it runs.
    void onAppear();
    bool isRunning() const { return m_timer.isActive(); }

Q_SIGNALS:
    void nowChanged(const QDateTime& now);

private:
    void startTick();

    const Clock& m_clock;
    Scheduler& m_scheduler;
    QDateTime m_now;
    // Cancelled with the model, so a tick never reaches a model that is gone.
    Cancellable m_timer;
};

} // namespace kairu
