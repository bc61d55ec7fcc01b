/*
 * Runs callbacks later, either on Qt timers or on a clock moved by hand. The Qt side gives each
 * plain timer its own QTimer, while aligned callbacks of equal interval share one that is armed
 * again after every tick. The manual side keeps a list of deadlines, and advancing it runs the due
 * ones in time order. Both hand out a Cancellable that refers to the timer or shared state only
 * weakly, so cancelling after those are gone does nothing.
 */
#include "platform/time/Scheduler.h"

#include "platform/time/Clock.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace kairu {

Cancellable& Cancellable::operator=(Cancellable&& other) noexcept
{
    // Whatever this handle held is cancelled before it takes over the other's, so assigning a new
    // timer to a handle ends the old one. The check keeps a self-move from cancelling its own.
    if (this != &other) {
        cancel();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

void Cancellable::cancel()
{
    // Emptied before the call, so a second cancel, even one made from inside the first, finds
    // nothing to run.
    if (auto cancel = std::exchange(m_cancel, {}))
        cancel();
}

// The result is strictly later than the input: with an interval of 1000, 1000 gives 2000 and 1001
// gives 2000. For -1500, division gives -1 with remainder -500, so below is -2 and the result
// -1000.
qint64 nextMultipleAfter(qint64 msecsSinceEpoch, Scheduler::Duration interval)
{
    const qint64 step = std::max<qint64>(1, interval.count());
    // Rounded down also before the epoch.
    const qint64 below = msecsSinceEpoch / step - (msecsSinceEpoch % step < 0 ? 1 : 0);
    return (below + 1) * step;
}

// One shared timer per interval, armed for the next multiple of it on the wall clock.
struct QtScheduler::Ticks
{
    struct Ticker
    {
        std::unique_ptr<QTimer> timer;
        // Ordered by id, so callbacks run in the order they subscribed. Shared pointers let a tick
        // copy the map without copying the functions, and keep a function alive while it cancels
        // itself.
        std::map<quint64, std::shared_ptr<std::function<void()>>> callbacks;
    };
    std::map<qint64, Ticker> byInterval;
    quint64 nextId = 1;

    Ticker* find(qint64 interval)
    {
        const auto found = byInterval.find(interval);
        return found == byInterval.end() ? nullptr : &found->second;
    }

    // With an interval of 1000, a tick meant for 5000 may read 4999. Half an interval is added,
    // 5499, which gives 6000 and a wait of 1001 ms; without it the same multiple would tick again
    // after 1 ms.
    static void arm(Ticker& ticker, qint64 interval, bool justTicked)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // After a tick the wall clock may read a hair before the multiple it ticked for: the next one is
        // then the one after that, not the same one again.
        const qint64 next = nextMultipleAfter(justTicked ? now + interval / 2 : now, Duration(interval));
        ticker.timer->start(int(std::clamp<qint64>(next - now, 0, std::numeric_limits<int>::max())));
    }
};

QtScheduler::QtScheduler() : m_ticks(std::make_shared<Ticks>()) {}

QtScheduler::~QtScheduler() = default;

Cancellable QtScheduler::everyAligned(Duration interval, std::function<void()> callback)
{
    const qint64 step = std::max<qint64>(1, interval.count());
    Ticks::Ticker& ticker = m_ticks->byInterval[step];
    const quint64 id = m_ticks->nextId++;
    ticker.callbacks.emplace(id, std::make_shared<std::function<void()>>(std::move(callback)));
    // Only the first subscriber to an interval makes and arms a timer; later ones join the tick
    // already under way.
    if (!ticker.timer) {
        ticker.timer = std::make_unique<QTimer>();
        ticker.timer->setSingleShot(true);
        ticker.timer->setTimerType(Qt::PreciseTimer);
        // The timer belongs to Ticks, so a strong pointer in its own slot would form a cycle and
        // keep both alive.
        std::weak_ptr<Ticks> weak = m_ticks;
        QObject::connect(ticker.timer.get(), &QTimer::timeout, [weak, step] {
            auto ticks = weak.lock();
            if (!ticks)
                return;
            const Ticks::Ticker* ticking = ticks->find(step);
            if (!ticking)
                return;
            // A callback may cancel itself or another one: each runs only while it is still subscribed.
            const auto due = ticking->callbacks;
            for (const auto& [id, callback] : due) {
                // Looked up anew for each callback, because cancelling the last subscriber erases
                // the whole ticker and leaves earlier pointers dangling.
                const Ticks::Ticker* current = ticks->find(step);
                if (current && current->callbacks.contains(id))
                    (*callback)();
            }
            if (Ticks::Ticker* after = ticks->find(step); after && !after->callbacks.empty())
                Ticks::arm(*after, step, true);
        });
        Ticks::arm(ticker, step, false);
    }
    std::weak_ptr<Ticks> weak = m_ticks;
    return Cancellable([weak, step, id] {
        auto ticks = weak.lock();
        if (!ticks)
            return;
        Ticks::Ticker* ticker = ticks->find(step);
        if (!ticker)
            return;
        ticker->callbacks.erase(id);
        // The timer may be the one running this: it goes later.
        if (ticker->callbacks.empty()) {
            // Released first, since erasing the entry would otherwise delete the timer at once
            // through its unique_ptr.
            ticker->timer.release()->deleteLater();
            ticks->byInterval.erase(step);
        }
    });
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
    // Turns null when the timer is deleted, so cancelling a one-shot that has long fired touches
    // nothing.
    QPointer<QTimer> guard(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, repeat, callback = std::move(callback)] {
        // The timer has no parent, so a one-shot must dispose of itself. Deletion is deferred,
        // which keeps the callback stored in this connection alive while it runs.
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
    // A repeat of zero marks a one-shot, so a repeating entry gets at least 1 ms. That also makes
    // its deadline move on each run, without which advance would never finish.
    return add(interval, std::max(interval, Duration(1)), std::move(callback));
}

Cancellable ManualScheduler::everyAligned(Duration interval, std::function<void()> callback)
{
    const qint64 step = std::max<qint64>(1, interval.count());
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    // At 2500 with an interval of 1000 the first delay is 500, so the deadlines are 3000, 4000 and
    // so on.
    return add(Duration(nextMultipleAfter(now, interval) - now), Duration(step), std::move(callback));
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

// Steps the clock to each deadline in turn, so callbacks see their own due time as now. With a 100
// ms repeat added at 0, advancing by 250 runs it at 100 and 200 and leaves the clock at 250.
void ManualScheduler::advance(Duration by)
{
    const QDateTime target = m_clock.now().addMSecs(by.count());
    for (;;) {
        auto& entries = m_state->entries;
        // Searched afresh each round, because a callback may add or cancel entries, and new ones
        // due by the target still run in this call. Equal deadlines run in the order they were
        // added.
        auto next = std::min_element(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.deadline != b.deadline ? a.deadline < b.deadline : a.id < b.id;
        });
        if (next == entries.end() || next->deadline > target)
            break;
        // An entry already overdue runs at the present time; the clock is not turned back for it.
        if (next->deadline > m_clock.now())
            m_clock.set(next->deadline);
        // The callback is copied and its entry moved on or erased before the call, since the
        // callback may change the vector and invalidate the iterator.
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

// A repeating entry counts once, however many runs lie ahead.
int ManualScheduler::pendingCount() const
{
    return static_cast<int>(m_state->entries.size());
}

} // namespace kairu
