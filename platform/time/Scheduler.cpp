#include "platform/time/Scheduler.h"

#include "platform/time/Clock.h"

#include <QTimer>
#include <algorithm>
#include <vector>

namespace kairu {

Cancellable& Cancellable::operator=(Cancellable&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

void Cancellable::cancel()
{
    if (auto cancel = std::exchange(m_cancel, {}))
        cancel();
}

Cancellable QtScheduler::after(Duration delay, std::function<void()> callback, TimerPrecision precision)
{
    return start(delay, false, std::move(callback), precision);
}

Cancellable QtScheduler::every(Duration interval, std::function<void()> callback, TimerPrecision precision)
{
    return start(interval, true, std::move(callback), precision);
}

Cancellable QtScheduler::start(Duration interval, bool repeat, std::function<void()> callback,
                               TimerPrecision precision)
{
    auto* timer = new QTimer;
    timer->setSingleShot(!repeat);
    timer->setTimerType(precision == TimerPrecision::Precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    timer->setInterval(interval);
    QPointer<QTimer> guard(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, repeat, callback = std::move(callback)] {
        if (!repeat)
            timer->deleteLater();
        callback();
    });
    timer->start();
    return Cancellable([guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    });
}

struct ManualScheduler::Entry {
    quint64 id;
    QDateTime deadline;
    Duration repeat;
    std::shared_ptr<std::function<void()>> callback;
};

struct ManualScheduler::State {
    std::vector<Entry> entries;
    quint64 nextId = 1;

    void remove(quint64 id)
    {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
};

ManualScheduler::ManualScheduler(ManualClock& clock) : m_clock(clock), m_state(std::make_shared<State>()) {}

ManualScheduler::~ManualScheduler() = default;

Cancellable ManualScheduler::after(Duration delay, std::function<void()> callback, TimerPrecision)
{
    return add(delay, Duration::zero(), std::move(callback));
}

Cancellable ManualScheduler::every(Duration interval, std::function<void()> callback, TimerPrecision)
{
    return add(interval, std::max(interval, Duration(1)), std::move(callback));
}

Cancellable ManualScheduler::add(Duration delay, Duration repeat, std::function<void()> callback)
{
    const quint64 id = m_state->nextId++;
    m_state->entries.push_back(Entry{id, m_clock.now().addMSecs(std::max<qint64>(0, delay.count())), repeat,
                                     std::make_shared<std::function<void()>>(std::move(callback))});
    std::weak_ptr<State> weak = m_state;
    return Cancellable([weak, id] {
        if (auto state = weak.lock())
            state->remove(id);
    });
}

void ManualScheduler::advance(Duration by)
{
    const QDateTime target = m_clock.now().addMSecs(by.count());
    for (;;) {
        auto& entries = m_state->entries;
        auto next = std::min_element(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.deadline != b.deadline ? a.deadline < b.deadline : a.id < b.id;
        });
        if (next == entries.end() || next->deadline > target)
            break;
        if (next->deadline > m_clock.now())
            m_clock.set(next->deadline);
        auto callback = next->callback;
        if (next->repeat > Duration::zero())
            next->deadline = next->deadline.addMSecs(next->repeat.count());
        else
            entries.erase(next);
        (*callback)();
    }
    if (target > m_clock.now())
        m_clock.set(target);
}

int ManualScheduler::pendingCount() const
{
    return static_cast<int>(m_state->entries.size());
}

} // namespace kairu
