#pragma once

#include "platform/time/Scheduler.h"

#include <QThread>
#include <chrono>
#include <functional>

namespace kairu {

// One thread with its own event loop for all audio work. Tasks run there one at a time, in the order they
// were submitted, so one player's commands never overtake each other; the submitting thread never waits for
// them.
class AudioThread
{
public:
    AudioThread();
    // Runs every task submitted so far, then stops the thread (waiting a bounded time).
    ~AudioThread();
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    // Runs `task` on the audio thread after every task submitted before it. Callable from any thread.
    void submit(std::function<void()> task);
    // Lives on the audio thread: objects that tasks make hang below it, so they go with the thread.
    QObject* context() const { return m_context; }
    // Timers whose callbacks run on the audio thread: for use inside tasks only.
    Scheduler& scheduler() { return m_scheduler; }
    // True when called from a task.
    bool isCurrent() const;
    // Waits until every task submitted so far has run, at most `timeout`; false when it ran out. For tests
    // and benchmarks only: the app never waits for audio.
    bool waitForIdle(std::chrono::milliseconds timeout);

private:
    QThread m_thread;
    QObject* m_context;
    QtScheduler m_scheduler;
};

} // namespace kairu
