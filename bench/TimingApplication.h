#pragma once

#include "ThreadCpuTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <vector>

namespace kairu::bench {

// Times every event the application delivers on the GUI thread, outermost only. Other threads' events
// (the store's worker running a read) stall no frame, and touching the depth from them would race.
class TimingApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        // Asked before: the receiver may be gone after its event.
        const QEvent::Type kind = event->type();
        const char* receiverClass = slowEvents ? receiver->metaObject()->className() : nullptr;
        const bool isWatched = watched && (receiver == watched || receiver->parent() == watched);
        QElapsedTimer timer;
        timer.start();
        const qint64 cpu = threadCpuNs();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 wall = timer.nsecsElapsed();
        longestNs = std::max(longestNs, wall);
        if (isWatched)
            watchedNs.push_back(wall);
        const qint64 cpuSpent = threadCpuNs() - cpu;
        longestCpuNs = std::max(longestCpuNs, cpuSpent);
        if (slowEvents && wall >= slowEventNs)
            slowEvents->push_back({kind, receiverClass, wall, cpuSpent});
        --m_depth;
        return handled;
    }

    qint64 longestNs = 0;
    // The GUI thread's own CPU time in its heaviest event: on a loaded machine the wall time also counts the
    // time other processes held the core.
    qint64 longestCpuNs = 0;
    // Each event delivered to `watched` or to one of its children (an adaptor, say), timed.
    QObject* watched = nullptr;
    std::vector<qint64> watchedNs;
    // While set, every event of at least `slowEventNs` is noted here: where a slow change spends its time.
    struct SlowEvent
    {
        QEvent::Type type;
        const char* receiverClass;
        qint64 wallNs;
        qint64 cpuNs;
    };
    std::vector<SlowEvent>* slowEvents = nullptr;
    qint64 slowEventNs = 2'000'000;

private:
    int m_depth = 0;
};

inline TimingApplication* timing()
{
    return static_cast<TimingApplication*>(QCoreApplication::instance());
}

} // namespace kairu::bench
