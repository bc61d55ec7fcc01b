#pragma once

#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

namespace kairu {

// Handle of a scheduled callback. Like a subscription, it cancels the callback when it is destroyed,
// so a callback never outlives the object that owns the handle. Move-only.
class Cancellable
{
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Cancellable(Cancellable&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    Cancellable& operator=(Cancellable&& other) noexcept;
    Cancellable(const Cancellable&) = delete;
    Cancellable& operator=(const Cancellable&) = delete;
    ~Cancellable() { cancel(); }

    void cancel();
    bool isActive() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

enum class TimerPrecision { Coarse, Precise };

// Delays and repeats. Production runs on QTimer in the caller's thread; tests run on virtual time.
class Scheduler
{
public:
    using Duration = std::chrono::milliseconds;
    virtual ~Scheduler() = default;

    // Runs `callback` once after `delay`.
    [[nodiscard]] virtual Cancellable after(Duration delay, std::function<void()> callback,
                                            TimerPrecision precision = TimerPrecision::Coarse) = 0;
    // Runs `callback` every `interval`, the first time one interval from now.
    [[nodiscard]] virtual Cancellable every(Duration interval, std::function<void()> callback,
                                            TimerPrecision precision = TimerPrecision::Coarse) = 0;
    // Runs `callback` each time the clock passes a whole multiple of `interval` since the epoch, the first
    // time at the next one. Callbacks of one interval share their ticks: views that refresh alike wake the
    // process once between them, not each on a phase of its own.
    [[nodiscard]] virtual Cancellable everyAligned(Duration interval, std::function<void()> callback) = 0;
};

// The next whole multiple of `interval` after `msecsSinceEpoch`.
qint64 nextMultipleAfter(qint64 msecsSinceEpoch, Scheduler::Duration interval);

class QtScheduler final : public Scheduler
{
public:
    QtScheduler();
    ~QtScheduler() override;

    Cancellable after(Duration delay, std::function<void()> callback,
                      TimerPrecision precision = TimerPrecision::Coarse) override;
    Cancellable every(Duration interval, std::function<void()> callback,
                      TimerPrecision precision = TimerPrecision::Coarse) override;
    Cancellable everyAligned(Duration interval, std::function<void()> callback) override;

private:
    struct Ticks;
    Cancellable start(Duration interval, bool repeat, std::function<void()> callback, TimerPrecision precision);

    std::shared_ptr<Ticks> m_ticks;
};

class ManualClock;

// Virtual time for tests: nothing fires until `advance` moves the clock past a deadline; callbacks run in
// deadline order (then in scheduling order), each with the clock set to its own deadline.
class ManualScheduler final : public Scheduler
{
public:
    explicit ManualScheduler(ManualClock& clock);
    ~ManualScheduler() override;

    Cancellable after(Duration delay, std::function<void()> callback, TimerPrecision precision = {}) override;
    Cancellable every(Duration interval, std::function<void()> callback, TimerPrecision precision = {}) override;
    Cancellable everyAligned(Duration interval, std::function<void()> callback) override;

    void advance(Duration by);
    // Runs what is due now without moving the clock (for zero delays).
    void runDue() { advance(Duration::zero()); }
    int pendingCount() const;

private:
    struct Entry;
    struct State;
    Cancellable add(Duration delay, Duration repeat, std::function<void()> callback);

    ManualClock& m_clock;
    std::shared_ptr<State> m_state;
};

} // namespace kairu
