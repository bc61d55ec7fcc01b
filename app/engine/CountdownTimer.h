#pragma once

#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <chrono>
#include <functional>
#include <optional>

namespace kairu {

class Clock;

// The one clock of the running focus session or break. Everything derived (elapsed, remaining, progress) is
// computed from dates on each read, so a late or missed tick never makes the clock drift.
class CountdownTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QDateTime startDate READ startDate WRITE setStartDate NOTIFY startDateChanged)
    Q_PROPERTY(QDateTime pauseDate READ pauseDate WRITE setPauseDate NOTIFY pauseDateChanged)
    Q_PROPERTY(double totalSecond READ totalSecond WRITE setTotalSecond NOTIFY totalSecondChanged)

public:
    enum class State { Idle, Started, Overflowed, Paused };
    Q_ENUM(State)

    using OnTick = std::function<void(State state, double relativeSecondElapsed, double pauseBuffer,
                                      const QDateTime& startDate, const QDateTime& now)>;
    using OnPauseEnd =
        std::function<void(const QDateTime& pauseDate, const QDateTime& now, double pauseBuffer)>;

    // The tick interval; a precise timer, since a coarse one may fire a few percent early.
    static constexpr std::chrono::milliseconds TIMER_REFRESH_RATE{1000};

    CountdownTimer(const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~CountdownTimer() override;

    State state() const { return m_state; }
    void setState(State state);
    QDateTime startDate() const { return m_startDate; }
    void setStartDate(const QDateTime& date);
    QDateTime pauseDate() const { return m_pauseDate; }
    void setPauseDate(const QDateTime& date);
    double pauseBuffer() const { return m_pauseBuffer; }
    void setPauseBuffer(double seconds) { m_pauseBuffer = seconds; }
    double totalSecond() const { return m_totalSecond; }
    void setTotalSecond(double seconds);
    void setOnTick(OnTick onTick) { m_onTick = std::move(onTick); }

    double relativeSecondElapsed() const;
    double secondRemaining() const;
    QString secondRemainingDisplay() const;
    double normalizedProgress() const;
    double relativeProgress() const;

    // Starts or restarts the clock; an absent argument keeps the current value.
    void overrideTimer(std::optional<QDateTime> startDate = std::nullopt,
                       std::optional<QDateTime> pauseDate = std::nullopt,
                       std::optional<double> totalSecond = std::nullopt,
                       std::optional<double> pauseBuffer = std::nullopt);
    void tick();
    void stop();
    void overridePause(const QDateTime& date);
    void pause();
    void _pause(const QDateTime& date);
    void unpause(const OnPauseEnd& onPauseEnd = {});
    void reset();

    // Whether the one-second clock is scheduled.
    bool isTicking() const { return m_timer.isActive(); }

Q_SIGNALS:
    void stateChanged(kairu::CountdownTimer::State state);
    void startDateChanged(const QDateTime& date);
    void pauseDateChanged(const QDateTime& date);
    void totalSecondChanged(double seconds);
    // Any observed assignment and every tick: views redraw their derived values on it.
    void changed();

private:
    void internalTick();
    double secondsSince1970(const QDateTime& date) const { return double(date.toMSecsSinceEpoch()) / 1000.0; }

    const Clock& m_clock;
    Scheduler& m_scheduler;
    State m_state = State::Idle;
    QDateTime m_startDate;
    QDateTime m_pauseDate;
    double m_pauseBuffer = 0;
    OnTick m_onTick;
    double m_totalSecond = 0;
    Cancellable m_timer;
};

} // namespace kairu
