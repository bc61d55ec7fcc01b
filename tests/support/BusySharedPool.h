#pragma once

#include <QSemaphore>
#include <QThreadPool>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace kairu::test {

// Qt's shared pool held at one worker that stays busy until this goes, as the app's painting can hold all its
// workers. Work queued there meanwhile waits; the app's own work must not.
class BusySharedPool
{
public:
    BusySharedPool() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool* shared = QThreadPool::globalInstance();
        shared->setMaxThreadCount(1);
        shared->start([this] {
            m_started.release();
            m_release.acquire();
        });
        m_started.acquire();
    }
    ~BusySharedPool()
    {
        m_release.release();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }
    BusySharedPool(const BusySharedPool&) = delete;
    BusySharedPool& operator=(const BusySharedPool&) = delete;

private:
    const int m_threads;
    QSemaphore m_started;
    QSemaphore m_release;
};

// Whether `work` ran without waiting for the shared pool: it runs while the pool is held busy, and what it
// hands there waits until `patience` has passed and the pool is let go.
inline bool runsWithoutThePool(const std::function<void()>& work,
                               std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    std::optional<BusySharedPool> busy(std::in_place);
    QSemaphore done;
    bool waited = false;
    std::thread guard([&] {
        if (!done.tryAcquire(1, int(patience.count()))) {
            waited = true;
            busy.reset();
        }
    });
    work();
    done.release();
    guard.join();
    busy.reset();
    return !waited;
}

} // namespace kairu::test
