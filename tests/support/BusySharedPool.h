#pragma once

#include <QSemaphore>
#include <QThreadPool>

namespace kairu::test {

// Qt's shared pool held at one worker that stays busy until this goes, as the app's painting can hold it
// (ui::limitPaintWorkers). Work queued there meanwhile waits; the app's own work must not.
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

} // namespace kairu::test
