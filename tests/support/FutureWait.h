#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

namespace kairu::test {

// Runs the event loop until `future` is finished or `timeoutMs` have passed; true when it finished. It wakes
// when the future finishes instead of polling (QTRY's 50 ms step made each wait for the store's worker cost
// tens of milliseconds), then delivers once more what the finish posted, as a poll's last turn would.
template <class T> [[nodiscard]] bool waitForFinished(const QFuture<T>& future, int timeoutMs)
{
    if (future.isFinished())
        return true;
    QFutureWatcher<T> watcher; // its finish is an event here, which wakes the wait below
    watcher.setFuture(future);
    QTimer deadline; // the same for the timeout
    deadline.setSingleShot(true);
    deadline.start(timeoutMs);
    const QDeadlineTimer expiry(timeoutMs);
    while (!future.isFinished() && !expiry.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return future.isFinished();
}

} // namespace kairu::test
