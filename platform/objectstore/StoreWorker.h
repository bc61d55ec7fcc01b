#pragma once

#include "platform/objectstore/Context.h"

#include <QString>
#include <QThread>
#include <memory>

namespace kairu {

class ObjectStore;

// The dedicated thread of the store's background context. Jobs run on it one at a time, in the order
// they were handed over; each returns a future that the caller continues from without blocking.
// Large work should save in chunks, so that a writer on another thread waits only for one chunk.
class StoreWorker
{
public:
    explicit StoreWorker(std::shared_ptr<ObjectStore> store,
                         const QString& threadName = QStringLiteral("KairuStore"));
    // Lets the jobs already handed over finish, then closes the context on its own thread.
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // The background context; touch it only from inside a job.
    Context& context() const { return *m_context; }
    QThread* thread() const { return m_thread.get(); }

    template <class F> auto run(F&& job) { return m_context->perform(std::forward<F>(job)); }
    // Destroys `spent` on the worker thread. For what a job made and another thread has finished with:
    // freed there, every block waits for the malloc lock of the thread that made it, and a worker busy
    // allocating (or waiting for a core) held the GUI thread for milliseconds.
    template <class T> void release(T spent)
    {
        run([spent = std::move(spent)] {});
    }

private:
    std::unique_ptr<QThread> m_thread;
    Context* m_context; // deleted on the worker thread when it finishes
};

} // namespace kairu
