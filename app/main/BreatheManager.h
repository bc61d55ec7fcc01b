#pragma once

#include "platform/time/Scheduler.h"

#include <QObject>
#include <optional>
#include <utility>

namespace kairu {

class Clock;
class SessionMachineObservable;
class SessionMachineServiceable;
class SettingModelContainable;

// The breathing exercise before a focus session. It runs exactly while the machine is in breathe: it counts
// seconds and breaths, says whether to breathe in or out, drives the breathing circle's pulse, and once the
// planned breaths are done asks the machine to start the focus, every second until the machine moves on.
// One for the process; the timers run on the scheduler only during the exercise.
class BreatheManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 totalBreatheCount READ totalBreatheCount NOTIFY totalBreatheCountChanged)
    Q_PROPERTY(qint64 currentBreatheSecond READ currentBreatheSecond NOTIFY currentBreatheSecondChanged)
    Q_PROPERTY(qint64 breatheCount READ breatheCount NOTIFY breatheCountChanged)
    Q_PROPERTY(bool isBreatheIn READ isBreatheIn NOTIFY isBreatheInChanged)
    Q_PROPERTY(double pulseScale READ pulseScale NOTIFY pulseScaleChanged)

public:
    // One breath: four seconds in, four out.
    static constexpr qint64 SECONDS_PER_BREATH = 8;
    static constexpr std::chrono::milliseconds SECOND_TICK{1000};
    // About one frame at 60 Hz.
    static constexpr std::chrono::milliseconds PULSE_TICK{16};

    struct Collaborators
    {
        const SettingModelContainable& settings;
        // Where the state comes from, and where the focus start goes.
        SessionMachineObservable& states;
        SessionMachineServiceable& machine;
        const Clock& clock;
        Scheduler& scheduler;
    };

    explicit BreatheManager(Collaborators collaborators, QObject* parent = nullptr);

    // 0 while no exercise runs.
    qint64 totalBreatheCount() const { return m_totalBreatheCount; }
    // 1 at the start of the exercise.
    qint64 currentBreatheSecond() const { return m_currentBreatheSecond; }
    // The breath in progress, from 1.
    qint64 breatheCount() const { return m_breatheCount; }
    bool isBreatheIn() const { return m_isBreatheIn; }
    // The breathing circle's scale, 1 to 11 along a sine over each breath.
    double pulseScale() const { return m_pulseScale; }

    // The pulse at `seconds` into the exercise.
    static double pulseScaleAt(double seconds);

Q_SIGNALS:
    void totalBreatheCountChanged(qint64 count);
    void currentBreatheSecondChanged(qint64 second);
    void breatheCountChanged(qint64 count);
    void isBreatheInChanged(bool breatheIn);
    void pulseScaleChanged(double scale);

private:
    void followState();
    void activateBreatheTimer();
    void deactivateBreatheTimer();
    void tickSecond();
    void tickPulse();
    void setTotalBreatheCount(qint64 count);
    void setCurrentBreatheSecond(qint64 second);
    void setBreatheCount(qint64 count);
    void setIsBreatheIn(bool breatheIn);
    void setPulseScale(double scale);
    // Announces a value only when it changes, so equal values never repaint a view.
    template <typename T> void publish(T& field, T value, void (BreatheManager::*changed)(T))
    {
        if (std::exchange(field, value) != value)
            Q_EMIT(this->*changed)(value);
    }

    Collaborators m_c;
    qint64 m_totalBreatheCount = 0;
    qint64 m_currentBreatheSecond = 1;
    qint64 m_breatheCount = 1;
    bool m_isBreatheIn = true;
    double m_pulseScale = 1.0;
    qint64 m_durationSecond = 0;
    std::optional<qint64> m_startPulseMs;
    Cancellable m_pulseTimer;
    Cancellable m_pulseScaleTimer;
};

} // namespace kairu
