#pragma once

#include <QSemaphore>
#include <memory>

namespace kairu::test {

// A worker that runs its jobs one at a time in order (the store's), held at a job of the gate's until the
// test opens it: what is handed to the worker meanwhile waits behind that job, however soon a core is free
// for it. The gate opens at the latest when it goes, so a failed check never leaves the worker stuck.
class WorkerGate
{
public:
    template <class Worker> explicit WorkerGate(Worker& worker)
    {
        worker.run([gate = m_gate] { gate->acquire(); });
    }
    ~WorkerGate() { open(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    void open()
    {
        if (!m_opened)
            m_gate->release();
        m_opened = true;
    }

private:
    // Shared with the job, which may still be waking when the gate is gone.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_opened = false;
};

} // namespace kairu::test
