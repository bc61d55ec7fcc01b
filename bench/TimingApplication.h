#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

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
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        longestNs = std::max(longestNs, timer.nsecsElapsed());
        --m_depth;
        return handled;
    }

    qint64 longestNs = 0;

private:
    int m_depth = 0;
};

inline TimingApplication* timing()
{
    return static_cast<TimingApplication*>(QCoreApplication::instance());
}

} // namespace kairu::bench
